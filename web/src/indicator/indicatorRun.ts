// The writing pill's state over one writing run: a start (the event, or the
// language recovered from the native side) shows it running; the finish
// shows "Done" and, 350 ms later, hides it unless a new start came first.

export const FADE_DELAY_MS = 350;

export interface IndicatorState {
  language: string;
  done: boolean;
  visible: boolean;
}

export const hiddenIndicator: IndicatorState = { language: '', done: false, visible: false };

export function indicatorLabel({ language, done }: IndicatorState): string {
  if (done) return 'Done';
  return language.trim() ? `Translating · ${language}` : 'Translating';
}

export interface IndicatorRun {
  start(language: string): void;
  finish(): void;
  dispose(): void;
}

export function createIndicatorRun(
  set: (update: (state: IndicatorState) => IndicatorState) => void,
  timers: { setTimeout: typeof setTimeout; clearTimeout: typeof clearTimeout } = globalThis,
): IndicatorRun {
  let fade: ReturnType<typeof setTimeout> | undefined;
  const cancelFade = () => {
    if (fade !== undefined) timers.clearTimeout(fade);
    fade = undefined;
  };
  return {
    start(language) {
      cancelFade();
      set(() => ({ language, done: false, visible: true }));
    },
    finish() {
      cancelFade();
      set((state) => ({ ...state, done: true }));
      fade = timers.setTimeout(() => {
        fade = undefined;
        set((state) => ({ ...state, visible: false }));
      }, FADE_DELAY_MS);
    },
    dispose: cancelFade,
  };
}
