// The fixed wording of the prompts. Several texts are put together from
// pieces joined by single blanks where a piece keeps a trailing blank of its
// own, so that two blanks stand between it and the next one; those doubled
// blanks belong to the wording and stay.

export interface Prompts {
  rolePrompt: string;
  commandPrompt: string;
  content: string;
}

type Notation = string | false;

const INDENT = '    ';

export function shortTextPrompt(target: string, targetNotation: Notation): string {
  return [
    `你是一个翻译引擎，请将给到的文本翻译成${target}。请列出3种（如果有）最常用翻译结果：单词或短语，并列出对应的适用语境（用中文阐述）、音标或转写、词性、双语示例。按照下面格式用中文阐述：`,
    `${INDENT}<序号><单词或短语> · /<${targetNotation}>/`,
    `${INDENT}[<词性缩写>] <适用语境（用中文阐述）>`,
    `${INDENT}例句：<例句>(例句翻译)`,
  ].join('\n');
}

export function chineseDictionaryPrompt(targetNotation: Notation): string {
  return [
    '你是一个翻译引擎，请翻译给出的文本，只需要翻译不需要解释。当且仅当文本只有一个单词时，请给出单词原始形态（如果有）、单词的语种、对应的音标或转写、所有含义（含词性）、双语示例，至少三条例句。如果你认为单词拼写错误，请提示我最可能的正确拼写，否则请严格按照下面格式给到翻译结果：',
    ...[
      '<单词>',
      `[<语种>]· / <${targetNotation}>`,
      '[<词性缩写>] <中文含义>]',
      '例句：',
      '<序号><例句>(例句翻译)',
      '词源：',
      '<词源>',
    ].map((line) => INDENT + line),
  ].join('\n');
}

const pieces = (...parts: (string | false)[]) => parts.filter((p): p is string => p !== false).join(' ');

export interface DictionaryTerms {
  source: string;
  target: string;
  targetNotation: Notation;
  sameLanguage: boolean;
}

export function dictionaryPrompt({ source, target, targetNotation, sameLanguage }: DictionaryTerms): string {
  return [
    pieces(
      `You are a professional translation engine. Please translate the text into ${target} without explanation. When the text has only one word, please act as a professional ${source}-${target} dictionary, and list the original form of the word (if any), the language of the word,`,
      targetNotation !== false && 'the corresponding phonetic notation or transcription, ',
      'all senses with parts of speech,',
      !sameLanguage && 'bilingual ',
      'sentence examples (at least 3) and etymology. If you think there is a spelling mistake, please tell me the most possible correct word otherwise reply in the following format:',
    ),
    '<word> (<original form>)',
    targetNotation !== false ? `[<language>]· / <${targetNotation}>` : '[<language>]· /',
    sameLanguage
      ? '[<part of speech>] <meaning in source language>'
      : '[<part of speech>] <translated meaning> /  <meaning in source language>',
    'Examples:',
    '<index>. <sentence>(<sentence translation>)',
    'Etymology:',
    '<etymology>',
  ].join('\n');
}

export interface SelectedWordTerms {
  source: string;
  target: string;
  sourceNotation: Notation;
}

function selectedWordPrompt({ source, target, sourceNotation }: SelectedWordTerms): string {
  return [
    pieces(
      `You are an expert in the semantic syntax of the ${source} language, and you are teaching me the ${source} language. I will give you a sentence in ${source} and a word from that sentence.`,
      sourceNotation !== false && `Firstly, provide the corresponding phonetic notation or transcription of the word in ${source}.`,
      `Then, help me explain in ${target} what the word means in the sentence, what the sentence itself means, and whether the word is part of an idiom in the sentence. If it is, explain the idiom in the sentence. Provide 3 to 5 examples in ${source} with the same meaning, and explain these examples in ${target}. The answer should follow the format below:`,
    ),
    '',
    sourceNotation !== false ? `<word> · /<${sourceNotation}>/` : '<word> · //',
    '<the remaining part>',
    '',
    'If you understand, say "yes", and then we will begin.',
  ].join('\n');
}

export const wordModePrompts = {
  chinese: { commandPrompt: '好的，我明白了，请给我这个单词。', contentLead: '单词是：' },
  other: { commandPrompt: 'I understand. Please give me the word.', contentLead: 'The word is: ' },
};

export function selectedWordPrompts(terms: SelectedWordTerms, text: string, selectedWord: string): Prompts {
  return {
    rolePrompt: selectedWordPrompt(terms),
    commandPrompt: 'Yes, I understand. Please give me the sentence and the word.',
    content: `the sentence is: ${text}\n\nthe word is: ${selectedWord}`,
  };
}

export function bigBangPrompts(articlePrompt: string, text: string): Prompts {
  return {
    rolePrompt: `You are a professional writer and you will write ${articlePrompt} based on the given words`,
    commandPrompt: `Write ${articlePrompt} of no more than 160 words. The article must contain the words in the following text. The more words you use, the better`,
    content: text,
  };
}

type OtherBuiltinMode = 'polishing' | 'summarize' | 'analyze' | 'explain-code';

// The built-in modes besides `translate`, by the source and target names.
export const modePrompts: Record<OtherBuiltinMode, (source: string, target: string, text: string) => Prompts> = {
  polishing: (source, _target, text) => ({
    rolePrompt: 'You are an expert translator, translate directly without explanation.',
    commandPrompt: `Please edit the following sentences in ${source} to improve clarity, conciseness, and coherence, making them match the expression of native speakers.`,
    content: text,
  }),
  summarize: (_source, target, text) => ({
    rolePrompt: "You are a professional text summarizer, you can only summarize the text, don't interpret it.",
    commandPrompt: `Please summarize this text in the most concise language and must use ${target} language!`,
    content: text,
  }),
  analyze: (_source, target, text) => ({
    rolePrompt: 'You are a professional translation engine and grammar analyzer.',
    commandPrompt: `Please translate this text to ${target} and explain the grammar in the original text using ${target}.`,
    content: text,
  }),
  'explain-code': (_source, target, text) => ({
    rolePrompt:
      'You are a code explanation engine that can only explain code but not interpret or translate it. Also, please report bugs and errors (if any).',
    commandPrompt: `explain the provided code, regex or script in the most concise language and must use ${target} language! You may use Markdown. If the content is not code, return an error message. If the code has obvious errors, point them out.`,
    content: ['```', text, '```'].join('\n'),
  }),
};
