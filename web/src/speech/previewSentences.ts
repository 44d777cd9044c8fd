// The sentence each language's voice speaks when the user tries it in the
// settings; a language without one tries the English sentence.

const sentences: Record<string, string> = {
  en: 'Hello, welcome to Quolva Translator',
  'zh-Hans': '你好，欢迎使用 Quolva Translator',
  'zh-Hant': '你好，歡迎使用 Quolva Translator',
  yue: '你好，歡迎使用 Quolva Translator',
  lzh: '你好，歡迎使用 Quolva Translator',
  ja: 'こんにちは、Quolva Translator をご利用いただきありがとうございます',
  ko: '안녕하세요, Quolva Translator 를 사용해 주셔서 감사합니다',
  fr: "Bonjour, merci d'utiliser Quolva Translator",
  de: 'Hallo, vielen Dank, dass Sie Quolva Translator verwenden',
  es: 'Hola, gracias por usar Quolva Translator',
  it: 'Ciao, grazie per aver utilizzato Quolva Translator',
  ru: 'Здравствуйте, спасибо за использование Quolva Translator',
  pt: 'Olá, obrigado por usar o Quolva Translator',
  nl: 'Hallo, bedankt voor het gebruik van Quolva Translator',
  pl: 'Cześć, dziękujemy za korzystanie z Quolva Translator',
  ar: 'مرحبًا ، شكرًا لك على استخدام Quolva Translator',
  bg: 'Здравейте, благодаря ви, че използвате Quolva Translator',
  ca: 'Hola, gràcies per utilitzar Quolva Translator',
  cs: 'Ahoj, děkujeme, že používáte Quolva Translator',
  da: 'Hej, tak fordi du bruger Quolva Translator',
  el: 'Γεια σας, ευχαριστούμε που χρησιμοποιείτε το Quolva Translator',
  fi: 'Hei, kiitos, että käytät Quolva Translator',
  he: 'שלום, תודה שהשתמשת ב- Quolva Translator',
  hi: 'नमस्ते, Quolva Translator का उपयोग करने के लिए धन्यवाद',
  hr: 'Bok, hvala što koristite Quolva Translator',
  id: 'Halo, terima kasih telah menggunakan Quolva Translator',
  vi: 'Xin chào, cảm ơn bạn đã sử dụng Quolva Translator',
  sv: 'Hej, tack för att du använder Quolva Translator',
};

export const previewSentence = (code: string) => sentences[code] ?? sentences.en;
