// The prompt builder: `translate` and the built-in actions, for the views
// that send language-model requests.

export { builtinActions, type Action, type BuiltinMode, type OutputRenderingFormat } from './builtinActions';
export { buildPrompts } from './buildPrompts';
export { translate } from './translate';
export type { TranslatedMessage, TranslationRequest } from './translationRequest';
