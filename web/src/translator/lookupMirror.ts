// The answer mirrored to the lookup popup: every change of the answer, the
// translating flag or the error sends "translated-text-chunk". `done` is
// false while a run is active; after it, true once for the run that ended
// (with or without an answer), and true again while an answer or an error
// is shown.

export interface MirroredView {
  answer: string;
  translating: boolean;
  error: string;
}

export interface TranslatedTextChunk {
  text: string;
  error: string;
  done: boolean;
}

export function createLookupMirror(send: (chunk: TranslatedTextChunk) => void): (view: MirroredView) => void {
  let last: MirroredView | undefined;
  let activeSinceDone = false;
  return (view) => {
    if (last && last.answer === view.answer && last.translating === view.translating && last.error === view.error) return;
    last = { ...view };
    let done = false;
    if (view.translating) activeSinceDone = true;
    else {
      done = activeSinceDone || view.answer !== '' || view.error !== '';
      if (done) activeSinceDone = false;
    }
    send({ text: view.answer, error: view.error, done });
  };
}
