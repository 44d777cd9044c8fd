// The one operation through which every language-model request of the front
// end is built and sent: the prompts of the request, the service and model
// of the action or the settings, and the engine's answer passed on to the
// caller's callbacks, each message marked with the word-mode flag.

import { makeEngine } from '../engines/registry';
import { ensureTrace, markTrace, setTraceMeta } from '../perf/perfTrace';
import { getSettings } from '../settings/store';
import { buildPrompts } from './buildPrompts';
import { chooseEngine } from './engineChoice';
import { isBigBang, type TranslationRequest } from './translationRequest';

// Ends when the engine's request has ended; throws only what the engine throws.
export async function translate(request: TranslationRequest): Promise<void> {
  const bigBang = isBigBang(request);
  ensureTrace('translate', {
    mode: request.mode ?? request.action?.mode,
    from: bigBang ? undefined : request.detectFrom,
    to: bigBang ? undefined : request.detectTo,
    chars: request.text.length,
  });
  const { rolePrompt, commandPrompt, isWordMode } = buildPrompts(request);
  markTrace('prompt');
  const settings = await getSettings();
  markTrace('settings');
  const { provider, modelOverride, thinkingBudget } = chooseEngine(request, settings);
  const engine = makeEngine(provider);
  setTraceMeta('provider', provider);
  markTrace('engine');
  await engine.sendMessage({
    signal: request.signal ?? new AbortController().signal,
    rolePrompt,
    commandPrompt,
    modelOverride,
    thinkingBudget,
    onMessage: (message) => request.onMessage?.({ ...message, isWordMode }),
    onFinished: (reason) => request.onFinish?.(reason),
    onError: (error) => request.onError?.(error),
    onStatusCode: (status) => request.onStatusCode?.(status),
  });
}
