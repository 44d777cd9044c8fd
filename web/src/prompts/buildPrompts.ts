// From a translation request to the two texts an engine sends: the role
// prompt and the command prompt, which carries the text to work on after
// "Only reply the result and nothing else.". Pure: it reads no settings.

import { chineseTargetCodes, getLangConfig, getLangName } from '../lang';
import type { Action } from './builtinActions';
import {
  bigBangPrompts,
  chineseDictionaryPrompt,
  dictionaryPrompt,
  modePrompts,
  selectedWordPrompts,
  shortTextPrompt,
  wordModePrompts,
  type Prompts,
} from './promptTexts';
import { isBigBang, type TranslationRequest } from './translationRequest';

export interface BuiltPrompts {
  rolePrompt: string;
  commandPrompt: string;
  isWordMode: boolean;
}

interface Languages {
  from: string;
  to: string;
  source: string;
  target: string;
}

// One word when the web view's word segmenter, for the source's locale,
// answers the whole trimmed text as its first segment. Without a segmenter,
// or for a code the segmenter does not take as a locale, it is not one word.
export function isOneWord(text: string, locale: string): boolean {
  const trimmed = text.trim();
  if (typeof Intl.Segmenter !== 'function') return false;
  let segmenter: Intl.Segmenter;
  try {
    segmenter = new Intl.Segmenter(locale, { granularity: 'word' });
  } catch {
    return false;
  }
  const first = segmenter.segment(trimmed)[Symbol.iterator]().next();
  return !first.done && first.value.segment === trimmed;
}

// Placeholders are replaced once each, in this order, and the value goes in
// as it stands: "$&" or "$$" in a text are no replacement patterns here.
function fillPlaceholders(template: string, { source, target }: Languages, text: string): string {
  const values: [string, string][] = [
    ['${sourceLang}', source],
    ['${targetLang}', target],
    ['${text}', text],
  ];
  return values.reduce((filled, [placeholder, value]) => filled.replace(placeholder, () => value), template);
}

function userActionPrompts(action: Action, langs: Languages, text: string): Prompts {
  const rolePrompt = action.rolePrompt ?? '';
  const commandPrompt = action.commandPrompt ?? '';
  const holdsText = rolePrompt.includes('${text}') || commandPrompt.includes('${text}');
  const filledCommand = fillPlaceholders(commandPrompt, langs, text);
  return {
    rolePrompt: fillPlaceholders(rolePrompt, langs, text),
    commandPrompt: action.outputRenderingFormat
      ? `(Requirements: The output format must be ${action.outputRenderingFormat}) ${filledCommand}`
      : filledCommand,
    content: holdsText ? '' : text,
  };
}

// Each later rule replaces the prompts of an earlier one; a writing request
// keeps the plain translation prompts whatever its text.
function translatePrompts(request: TranslationRequest, langs: Languages): { prompts: Prompts; isWordMode: boolean } {
  const { text, writing, selectedWord } = request;
  const targetRecord = getLangConfig(langs.to);
  const chineseTarget = chineseTargetCodes.includes(langs.to);
  let prompts: Prompts = {
    rolePrompt: targetRecord.rolePrompt,
    commandPrompt: targetRecord.genCommandPrompt(getLangConfig(langs.from)),
    content: text,
  };
  let isWordMode = false;
  if (writing) return { prompts, isWordMode };

  if (text.length < 5 && chineseTarget) {
    prompts = { ...prompts, rolePrompt: shortTextPrompt(langs.target, targetRecord.phoneticNotation), commandPrompt: '' };
  }
  if (isOneWord(text, langs.from)) {
    isWordMode = true;
    const word = chineseTarget ? wordModePrompts.chinese : wordModePrompts.other;
    prompts = {
      rolePrompt: chineseTarget
        ? chineseDictionaryPrompt(targetRecord.phoneticNotation)
        : dictionaryPrompt({
            source: langs.source,
            target: langs.target,
            targetNotation: targetRecord.phoneticNotation,
            sameLanguage: langs.from === langs.to,
          }),
      commandPrompt: word.commandPrompt,
      content: word.contentLead + text,
    };
  }
  if (selectedWord) {
    const terms = { source: langs.source, target: langs.target, sourceNotation: getLangConfig(langs.from).phoneticNotation };
    prompts = selectedWordPrompts(terms, text, selectedWord);
  }
  return { prompts, isWordMode };
}

function actionPrompts(request: TranslationRequest): { prompts: Prompts; isWordMode: boolean } {
  if (isBigBang(request)) return { prompts: bigBangPrompts(request.articlePrompt ?? '', request.text), isWordMode: false };
  const { action, detectFrom, detectTo, text } = request;
  if (!action || detectFrom === undefined || detectTo === undefined) {
    throw new Error('a translation needs an action and both languages');
  }
  const langs = { from: detectFrom, to: detectTo, source: getLangName(detectFrom), target: getLangName(detectTo) };
  const mode = action.mode;
  if (mode === undefined) return { prompts: userActionPrompts(action, langs, text), isWordMode: false };
  if (mode === 'translate') return translatePrompts(request, langs);
  if (Object.hasOwn(modePrompts, mode)) return { prompts: modePrompts[mode](langs.source, langs.target, text), isWordMode: false };
  return { prompts: { rolePrompt: getLangConfig(detectTo).rolePrompt, commandPrompt: '', content: text }, isWordMode: false };
}

export function buildPrompts(request: TranslationRequest): BuiltPrompts {
  const { prompts, isWordMode } = actionPrompts(request);
  const { rolePrompt, commandPrompt, content } = prompts;
  return {
    rolePrompt,
    commandPrompt: content
      ? `Only reply the result and nothing else. ${commandPrompt}:\n\n${content.trimEnd()}`
      : commandPrompt,
    isWordMode,
  };
}
