import { describe, expect, it } from 'vitest';
import type { Action } from './builtinActions';
import { buildPrompts, isOneWord } from './buildPrompts';
import type { TranslationRequest } from './translationRequest';

// The golden texts below are written out whole on purpose, blanks included:
// a change of wording must show here.

const ONLY = 'Only reply the result and nothing else. ';
const TRANSLATOR = 'You are a professional translator.';

const action = (mode: Action['mode']): Action => ({ name: String(mode), mode });
const translateAction = action('translate');

const chineseDictionary = (notation: string) =>
  '你是一个翻译引擎，请翻译给出的文本，只需要翻译不需要解释。当且仅当文本只有一个单词时，请给出单词原始形态（如果有）、单词的语种、对应的音标或转写、所有含义（含词性）、双语示例，至少三条例句。如果你认为单词拼写错误，请提示我最可能的正确拼写，否则请严格按照下面格式给到翻译结果：\n' +
  '    <单词>\n' +
  `    [<语种>]· / <${notation}>\n` +
  '    [<词性缩写>] <中文含义>]\n' +
  '    例句：\n' +
  '    <序号><例句>(例句翻译)\n' +
  '    词源：\n' +
  '    <词源>';

const dictionaryTail = (line3: string, line4: string) =>
  '<word> (<original form>)\n' +
  `${line3}\n` +
  `${line4}\n` +
  'Examples:\n' +
  '<index>. <sentence>(<sentence translation>)\n' +
  'Etymology:\n' +
  '<etymology>';

const selectedWordInstruction =
  'If you understand, say "yes", and then we will begin.';

interface Golden {
  name: string;
  request: TranslationRequest;
  rolePrompt: string;
  commandPrompt: string;
  isWordMode?: boolean;
}

const translateCases: Golden[] = [
  {
    name: 'a two-word text into Japanese',
    request: { text: 'hi there', action: translateAction, detectFrom: 'en', detectTo: 'ja' },
    rolePrompt: TRANSLATOR,
    commandPrompt: `${ONLY}Please translate to 日本語:\n\nhi there`,
  },
  {
    name: 'a single English word into simplified Chinese',
    request: { text: 'apple', action: translateAction, detectFrom: 'en', detectTo: 'zh-Hans' },
    rolePrompt: chineseDictionary('Pinyin'),
    commandPrompt: `${ONLY}好的，我明白了，请给我这个单词。:\n\n单词是：apple`,
    isWordMode: true,
  },
  {
    name: 'a short word, where the single-word rule replaces the short-text rule',
    request: { text: 'cat', action: translateAction, detectFrom: 'en', detectTo: 'zh-Hans' },
    rolePrompt: chineseDictionary('Pinyin'),
    commandPrompt: `${ONLY}好的，我明白了，请给我这个单词。:\n\n单词是：cat`,
    isWordMode: true,
  },
  {
    name: 'a short two-word text into traditional Chinese',
    request: { text: 'a ox', action: translateAction, detectFrom: 'en', detectTo: 'zh-Hant' },
    rolePrompt:
      '你是一个翻译引擎，请将给到的文本翻译成繁體中文。请列出3种（如果有）最常用翻译结果：单词或短语，并列出对应的适用语境（用中文阐述）、音标或转写、词性、双语示例。按照下面格式用中文阐述：\n' +
      '    <序号><单词或短语> · /<Bopomofo>/\n' +
      '    [<词性缩写>] <适用语境（用中文阐述）>\n' +
      '    例句：<例句>(例句翻译)',
    commandPrompt: `${ONLY}:\n\na ox`,
  },
  {
    name: 'a single word into French, with notation and two languages',
    request: { text: 'apple', action: translateAction, detectFrom: 'en', detectTo: 'fr' },
    rolePrompt:
      'You are a professional translation engine. Please translate the text into French without explanation. When the text has only one word, please act as a professional English-French dictionary, and list the original form of the word (if any), the language of the word, the corresponding phonetic notation or transcription,  all senses with parts of speech, bilingual  sentence examples (at least 3) and etymology. If you think there is a spelling mistake, please tell me the most possible correct word otherwise reply in the following format:\n' +
      dictionaryTail('[<language>]· / <IPA>', '[<part of speech>] <translated meaning> /  <meaning in source language>'),
    commandPrompt: `${ONLY}I understand. Please give me the word.:\n\nThe word is: apple`,
    isWordMode: true,
  },
  {
    name: 'a single word from English into English',
    request: { text: 'run', action: translateAction, detectFrom: 'en', detectTo: 'en' },
    rolePrompt:
      'You are a professional translation engine. Please translate the text into English without explanation. When the text has only one word, please act as a professional English-English dictionary, and list the original form of the word (if any), the language of the word, the corresponding phonetic notation or transcription,  all senses with parts of speech, sentence examples (at least 3) and etymology. If you think there is a spelling mistake, please tell me the most possible correct word otherwise reply in the following format:\n' +
      dictionaryTail('[<language>]· / <IPA>', '[<part of speech>] <meaning in source language>'),
    commandPrompt: `${ONLY}I understand. Please give me the word.:\n\nThe word is: run`,
    isWordMode: true,
  },
  {
    name: 'a single word into Vietnamese, which has no notation',
    request: { text: 'house', action: translateAction, detectFrom: 'en', detectTo: 'vi' },
    rolePrompt:
      'You are a professional translation engine. Please translate the text into Vietnamese without explanation. When the text has only one word, please act as a professional English-Vietnamese dictionary, and list the original form of the word (if any), the language of the word, all senses with parts of speech, bilingual  sentence examples (at least 3) and etymology. If you think there is a spelling mistake, please tell me the most possible correct word otherwise reply in the following format:\n' +
      dictionaryTail('[<language>]· /', '[<part of speech>] <translated meaning> /  <meaning in source language>'),
    commandPrompt: `${ONLY}I understand. Please give me the word.:\n\nThe word is: house`,
    isWordMode: true,
  },
  {
    name: 'a writing request, which keeps the plain prompts for a single short word',
    request: { text: 'cat', action: translateAction, detectFrom: 'en', detectTo: 'zh-Hans', writing: true, selectedWord: 'cat' },
    rolePrompt: TRANSLATOR,
    commandPrompt: `${ONLY}Please translate to 简体中文:\n\ncat`,
  },
  {
    name: 'a selected word inside an English sentence',
    request: { text: 'I saw a bat', selectedWord: 'bat', action: translateAction, detectFrom: 'en', detectTo: 'zh-Hans' },
    rolePrompt:
      'You are an expert in the semantic syntax of the English language, and you are teaching me the English language. I will give you a sentence in English and a word from that sentence. Firstly, provide the corresponding phonetic notation or transcription of the word in English. Then, help me explain in 简体中文 what the word means in the sentence, what the sentence itself means, and whether the word is part of an idiom in the sentence. If it is, explain the idiom in the sentence. Provide 3 to 5 examples in English with the same meaning, and explain these examples in 简体中文. The answer should follow the format below:\n' +
      '\n' +
      '<word> · /<IPA>/\n' +
      '<the remaining part>\n' +
      '\n' +
      selectedWordInstruction,
    commandPrompt: `${ONLY}Yes, I understand. Please give me the sentence and the word.:\n\nthe sentence is: I saw a bat\n\nthe word is: bat`,
  },
  {
    name: 'a selected word inside a Vietnamese sentence',
    request: { text: 'Tôi yêu mèo', selectedWord: 'mèo', action: translateAction, detectFrom: 'vi', detectTo: 'en' },
    rolePrompt:
      'You are an expert in the semantic syntax of the Vietnamese language, and you are teaching me the Vietnamese language. I will give you a sentence in Vietnamese and a word from that sentence. Then, help me explain in English what the word means in the sentence, what the sentence itself means, and whether the word is part of an idiom in the sentence. If it is, explain the idiom in the sentence. Provide 3 to 5 examples in Vietnamese with the same meaning, and explain these examples in English. The answer should follow the format below:\n' +
      '\n' +
      '<word> · //\n' +
      '<the remaining part>\n' +
      '\n' +
      selectedWordInstruction,
    commandPrompt: `${ONLY}Yes, I understand. Please give me the sentence and the word.:\n\nthe sentence is: Tôi yêu mèo\n\nthe word is: mèo`,
  },
  {
    name: 'a target with its own role prompt',
    request: { text: 'The weather is fine today.', action: translateAction, detectFrom: 'en', detectTo: 'xdbhw' },
    rolePrompt: '您是一位在中文系研究中文的资深学者',
    commandPrompt: `${ONLY}Please translate to 现代白话文:\n\nThe weather is fine today.`,
  },
  {
    name: 'a target with its own command prompt',
    request: { text: 'How are you today?', action: translateAction, detectFrom: 'de', detectTo: 'ko-banmal' },
    rolePrompt: TRANSLATOR,
    commandPrompt: `${ONLY}Translate from German to Korean banmal. Please use 이다 and 다 endings. Never use formal or honorific endings. Return translated text only.:\n\nHow are you today?`,
  },
  {
    name: 'a text whose trailing blank lines do not reach the request',
    request: { text: 'hello world\n\n  \n', action: translateAction, detectFrom: 'en', detectTo: 'de' },
    rolePrompt: TRANSLATOR,
    commandPrompt: `${ONLY}Please translate to Deutsch:\n\nhello world`,
  },
];

const builtinCases: Golden[] = [
  {
    name: 'polishing',
    request: { text: 'me go store', action: action('polishing'), detectFrom: 'en', detectTo: 'zh-Hans' },
    rolePrompt: 'You are an expert translator, translate directly without explanation.',
    commandPrompt: `${ONLY}Please edit the following sentences in English to improve clarity, conciseness, and coherence, making them match the expression of native speakers.:\n\nme go store`,
  },
  {
    name: 'summarize',
    request: { text: 'A long story.', action: action('summarize'), detectFrom: 'en', detectTo: 'ja' },
    rolePrompt: "You are a professional text summarizer, you can only summarize the text, don't interpret it.",
    commandPrompt: `${ONLY}Please summarize this text in the most concise language and must use Japanese language!:\n\nA long story.`,
  },
  {
    name: 'analyze',
    request: { text: 'Je pense, donc je suis.', action: action('analyze'), detectFrom: 'fr', detectTo: 'zh-Hant' },
    rolePrompt: 'You are a professional translation engine and grammar analyzer.',
    commandPrompt: `${ONLY}Please translate this text to 繁體中文 and explain the grammar in the original text using 繁體中文.:\n\nJe pense, donc je suis.`,
  },
  {
    name: 'explain code',
    request: { text: 'x = [a for a in b]', action: action('explain-code'), detectFrom: 'en', detectTo: 'fy' },
    rolePrompt:
      'You are a code explanation engine that can only explain code but not interpret or translate it. Also, please report bugs and errors (if any).',
    commandPrompt: `${ONLY}explain the provided code, regex or script in the most concise language and must use Western Frisian language! You may use Markdown. If the content is not code, return an error message. If the code has obvious errors, point them out.:\n\n\`\`\`\nx = [a for a in b]\n\`\`\``,
  },
  {
    name: 'a mode outside the built-in ones',
    request: { text: 'some text', action: { name: 'Odd', mode: 'rephrase' as Action['mode'] }, detectFrom: 'en', detectTo: 'fr' },
    rolePrompt: TRANSLATOR,
    commandPrompt: `${ONLY}:\n\nsome text`,
  },
  {
    name: 'the big-bang word article',
    request: { text: 'apple, river, lamp', mode: 'big-bang', articlePrompt: 'a short story' },
    rolePrompt: 'You are a professional writer and you will write a short story based on the given words',
    commandPrompt: `${ONLY}Write a short story of no more than 160 words. The article must contain the words in the following text. The more words you use, the better:\n\napple, river, lamp`,
  },
];

const user = (fields: Omit<Action, 'name'>): Action => ({ name: 'Mine', ...fields });

const userCases: Golden[] = [
  {
    name: 'a command prompt holding the text, which leaves no content',
    request: { text: 'the cat sat', action: user({ commandPrompt: 'Rewrite ${text} in ${targetLang}' }), detectFrom: 'en', detectTo: 'ja' },
    rolePrompt: '',
    commandPrompt: 'Rewrite the cat sat in Japanese',
  },
  {
    name: 'all three placeholders, replacement patterns in the text and a second occurrence',
    request: {
      text: "cost $& and $$ or $' and $1",
      action: user({
        rolePrompt: 'You read ${sourceLang} and ${sourceLang}.',
        commandPrompt: 'From ${sourceLang} to ${targetLang}: ${text} / ${text}',
      }),
      detectFrom: 'en',
      detectTo: 'zh-Hans',
    },
    rolePrompt: 'You read English and ${sourceLang}.',
    commandPrompt: "From English to 简体中文: cost $& and $$ or $' and $1 / ${text}",
  },
  {
    name: 'a role prompt holding the text',
    request: { text: '$&', action: user({ rolePrompt: 'Text: ${text}', commandPrompt: 'Go.' }), detectFrom: 'en', detectTo: 'en' },
    rolePrompt: 'Text: $&',
    commandPrompt: 'Go.',
  },
  {
    name: 'an output format',
    request: {
      text: 'Why is the sky blue?',
      action: user({ commandPrompt: 'Explain.', outputRenderingFormat: 'markdown' }),
      detectFrom: 'en',
      detectTo: 'en',
    },
    rolePrompt: '',
    commandPrompt: `${ONLY}(Requirements: The output format must be markdown) Explain.:\n\nWhy is the sky blue?`,
  },
  {
    name: 'an output format with the text inside the prompt',
    request: {
      text: 'x',
      action: user({ commandPrompt: 'Say ${text}', outputRenderingFormat: 'latex' }),
      detectFrom: 'en',
      detectTo: 'en',
    },
    rolePrompt: '',
    commandPrompt: '(Requirements: The output format must be latex) Say x',
  },
  {
    name: 'an action without prompts',
    request: { text: 'plain', action: user({}), detectFrom: 'en', detectTo: 'en' },
    rolePrompt: '',
    commandPrompt: `${ONLY}:\n\nplain`,
  },
];

describe.each([
  ['translate mode', translateCases],
  ['other built-in modes', builtinCases],
  ['user-defined actions', userCases],
])('golden prompts: %s', (_, cases) => {
  it.each(cases)('$name', ({ request, rolePrompt, commandPrompt, isWordMode = false }) => {
    expect(buildPrompts(request)).toEqual({ rolePrompt, commandPrompt, isWordMode });
  });
});

describe('single-word test', () => {
  it.each([
    ['apple', 'en', true],
    ['  apple \n', 'en', true],
    ['hi there', 'en', false],
    ['well-known', 'en', false],
    ['', 'en', false],
    ['apple', 'not a locale!', false],
    ['apple', '', false],
  ])('%j with locale %j is one word: %s', (text, locale, expected) => {
    expect(isOneWord(text, locale)).toBe(expected);
  });

  it('lets a bad locale fall back to the translation prompts instead of failing', () => {
    const built = buildPrompts({ text: 'apple', action: translateAction, detectFrom: '', detectTo: 'fr' });
    expect(built).toEqual({ rolePrompt: TRANSLATOR, commandPrompt: `${ONLY}Please translate to Français:\n\napple`, isWordMode: false });
  });
});

it('refuses a request without an action outside the big-bang mode', () => {
  expect(() => buildPrompts({ text: 'x', detectFrom: 'en', detectTo: 'fr' })).toThrow('a translation needs an action and both languages');
});
