// One writing run of the translator page: the text of another application's
// input box, translated into the writing target language, goes back piece
// by piece through the writing queue, which the native side types. Every
// path that starts or refuses a run ends it with exactly one finish_writing,
// so the writing indicator always ends; errors are printed, never shown.

import { commands } from '../bindings';
import { detectLanguage, toKnownLangCode } from '../lang';
import { translate, type Action } from '../prompts';
import type { WritingQueue } from './writingQueue';

const NO_TARGET =
  '[writing] bailing: settings.writingTargetLanguage is not set — open Settings → Writing → Target language and pick one';

function writingAction(): Action {
  const now = String(Date.now());
  return { idx: 0, name: 'writing', mode: 'translate', createdAt: now, updatedAt: now };
}

async function refuse(reason: () => void): Promise<void> {
  reason();
  await commands.finishWriting().catch((e) => console.error('[writing] finish_writing failed', e));
}

export async function runWriting(text: string, targetLanguage: string | undefined, queue: WritingQueue): Promise<void> {
  console.log('[writing] received writing-text event', { length: text.length, writingTargetLanguage: targetLanguage });
  if (!targetLanguage) return refuse(() => console.warn(NO_TARGET));
  if (!text) return refuse(() => console.log('[writing] bailing: empty input text'));

  const indicatorSettled = commands
    .showWritingIndicator(targetLanguage)
    .catch((e) => console.error('[writing] showWritingIndicator failed', e));
  // The first of the finish, the error and the end of the request ends the
  // run; nothing of the answer is typed after its end.
  let ended = false;
  const end = () => {
    if (ended) return;
    ended = true;
    queue.end(indicatorSettled);
  };
  try {
    const detectFrom = await detectLanguage(text);
    await translate({
      writing: true,
      text,
      detectFrom,
      detectTo: toKnownLangCode(targetLanguage),
      signal: new AbortController().signal,
      action: writingAction(),
      onMessage: (message) => {
        if (message.content && !ended) queue.addPiece(message.content);
      },
      onFinish: end,
      onError: end,
    });
  } catch (e) {
    console.error('[writing] translation failed', e);
  }
  end();
}
