// The translator view's state and its translation runs, apart from React so
// that every rule can be driven and read directly. The view calls the input
// methods and renders the snapshot; each change of the translation state, the
// retry counter or the selected word starts one run, which aborts the one
// before it. A run answers from the cache or asks the service, streams the
// answer in batches, caches and records it, and keeps the back/forward
// stack and the lookup popup's mirror up to date.

import i18next from 'i18next';
import { toast } from 'sonner';
import { commands, type UpdateResult } from '../bindings';
import type { HistoryRecord } from '../db';
import { isProviderId, makeEngine } from '../engines/registry';
import { chooseTargetLanguage, detectLanguage } from '../lang';
import { finishTrace, markTraceOnce, startTrace, type PerfTrace } from '../perf/perfTrace';
import { translate, type Action, type TranslatedMessage } from '../prompts';
import type { Settings } from '../settings/settingKeys';
import { getSettings } from '../settings/store';
import { emitTo, isDesktopShell, listen, type Unlisten } from '../shell';
import { AnswerBatcher } from './answerBatcher';
import { BackForwardStack, type StackEntry } from './backForward';
import { loadDatabase } from './browserDatabase';
import { findDefaultAction } from './defaultAction';
import { HistoryWriter } from './historyWriter';
import { createLookupMirror, type TranslatedTextChunk } from './lookupMirror';
import {
  doneCaption,
  ERROR_CAPTION,
  finishErrorText,
  finishKind,
  runningCaption,
  STOPPED_CAPTION,
} from './statusCaptions';
import { LruCache, TRANSLATION_CACHE_SIZE, translationCacheKey } from './translationCache';
import { isComplete, sameValue, type CompleteState, type TranslationState } from './translationState';

export interface TranslatorSnapshot {
  state: TranslationState;
  editorText: string;
  actions: Action[];
  selectedAction?: Action;
  sourceLang: string;
  targetLang: string;
  answer: string;
  caption: string;
  error: string;
  translating: boolean;
  wordMode: boolean;
  selectedWord: string;
  // The article words marked in the input box after an article was put there.
  highlightWords: string[];
  vocabularyTools: boolean;
  authFailure: boolean;
  canBack: boolean;
  canForward: boolean;
  updateResult?: UpdateResult;
}

type ViewState = Omit<TranslatorSnapshot, 'state' | 'canBack' | 'canForward'>;

type SavedTranslation = Pick<StackEntry, 'text' | 'sourceLang' | 'targetLang' | 'translatedText' | 'provider' | 'engineModel'> & {
  actionId?: number;
  actionMode?: string;
};

const RUN_COUNTER_LIMIT = 1024;
const TOAST_MS = 5_000;
const authFailureStatuses = new Set([401, 403, 422]);

export const LOOKUP_WINDOW = 'inline_lookup';
export const LOOKUP_EVENT = 'translated-text-chunk';

const isAbortError = (e: unknown) => (e as { name?: unknown } | null)?.name === 'AbortError';

function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  const message = (e as { message?: unknown } | null)?.message;
  if (typeof message === 'string') return message;
  try {
    return JSON.stringify(e) ?? String(e);
  } catch {
    return String(e);
  }
}

function sendToLookup(chunk: TranslatedTextChunk): void {
  if (!isDesktopShell()) return;
  emitTo(LOOKUP_WINDOW, LOOKUP_EVENT, chunk).catch((e: unknown) => console.error('mirroring to the lookup popup failed:', e));
}

// A run that ended normally, as the vocabulary's review check needs it.
export interface NormalEnd {
  editorText: string;
  answer: string;
  wordMode: boolean;
}

// What one run has met so far: an error keeps the run out of the cache and
// keeps its error caption, whatever finish reason follows.
interface RunOutcome {
  failed: boolean;
  cached: boolean;
  normalEnd: boolean;
}

export class TranslatorSession {
  private state: TranslationState = {};
  private view: ViewState = {
    editorText: '',
    actions: [],
    sourceLang: '',
    targetLang: '',
    answer: '',
    caption: '',
    error: '',
    translating: false,
    wordMode: false,
    selectedWord: '',
    highlightWords: [],
    vocabularyTools: false,
    authFailure: false,
  };
  private snapshot: TranslatorSnapshot;
  private readonly listeners = new Set<() => void>();
  private readonly normalEndListeners = new Set<(end: NormalEnd) => void>();

  private retryCount = 0;
  private runCounter = 0;
  private skipNextRun = false;
  private manualTarget = false;
  private controller: AbortController | undefined;
  private lastRunInputs: string | undefined;
  private runScheduled = false;
  // Raised by every input that sets the state, so that a slower preparation
  // of an earlier input never overwrites a later one.
  private inputSeq = 0;
  private settingsSeq = 0;
  private settings: Settings | undefined;
  private tokenCount = 0;

  private readonly cache = new LruCache<string>(TRANSLATION_CACHE_SIZE);
  private readonly stack = new BackForwardStack();
  private readonly history = new HistoryWriter();
  private readonly mirror = createLookupMirror(sendToLookup);

  private started = false;
  private loaded = false;
  private unlisteners: Promise<Unlisten | undefined>[] = [];

  constructor() {
    this.snapshot = this.makeSnapshot();
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  readonly getSnapshot = (): TranslatorSnapshot => this.snapshot;

  // Told after every normal end of a run, once its whole answer is shown.
  readonly onNormalEnd = (listener: (end: NormalEnd) => void): (() => void) => {
    this.normalEndListeners.add(listener);
    return () => void this.normalEndListeners.delete(listener);
  };

  // Listens for the page events and, the first time, reads the actions, the
  // default action and the update result.
  start(): void {
    if (this.started) return;
    this.started = true;
    this.unlisteners = [
      this.listenTo('refresh-actions', () => void this.loadActions()),
      this.listenTo<UpdateResult | null>('update-status-changed', (result) => {
        this.view.updateResult = result ?? undefined;
        this.commit();
      }),
      this.listenTo<HistoryRecord>('history:restore', (record) => this.restoreHistory(record)),
    ];
    if (!this.loaded) {
      this.loaded = true;
      void this.loadActions().then(() => this.selectDefaultAction());
      void this.readUpdateResult();
    }
    this.commit();
  }

  stop(): void {
    if (!this.started) return;
    this.started = false;
    for (const unlisten of this.unlisteners.splice(0)) void unlisten.then((u) => u?.());
    this.controller?.abort();
    this.view.translating = false;
    // A view mounted again runs the current state again.
    this.lastRunInputs = undefined;
  }

  private listenTo<T>(event: string, handler: (payload: T) => void): Promise<Unlisten | undefined> {
    if (!isDesktopShell()) return Promise.resolve(undefined);
    return listen<T>(event, ({ payload }) => handler(payload)).catch((e: unknown) => {
      console.error(`listening for ${event} failed:`, e);
      return undefined;
    });
  }

  // ---- inputs -------------------------------------------------------------

  async setSettings(settings: Settings): Promise<void> {
    if (this.settings && sameValue(this.settings, settings)) return;
    this.settings = settings;
    const seq = ++this.settingsSeq;
    let engineModel = '';
    try {
      engineModel = await makeEngine(settings.provider).getModel();
    } catch (e) {
      console.error('reading the model of the provider failed:', e);
    }
    if (seq !== this.settingsSeq) return;
    this.setState({ ...this.state, provider: settings.provider, engineModel });
  }

  setEditorText(text: string): void {
    this.view.editorText = text;
    this.commit();
  }

  // A new text from the page: prepared with the selected action, or, with
  // none, only the state's text (the editor follows it).
  async applyExternalText(text: string): Promise<void> {
    if (!text) return;
    this.view.selectedWord = '';
    this.view.highlightWords = [];
    this.view.editorText = text;
    const action = this.view.selectedAction;
    if (!action) {
      this.inputSeq += 1;
      this.setState({ ...this.state, text });
      return;
    }
    this.commit();
    // The action goes with the text: a choice of action still being prepared
    // is superseded by this preparation, and would otherwise never reach the state.
    const prepared = await this.prepareOrReport(text, action);
    if (prepared) this.setState({ ...prepared, action });
  }

  async selectAction(action: Action): Promise<void> {
    this.view.selectedAction = action;
    this.commit();
    const prepared = await this.prepareOrReport(this.view.editorText, action);
    if (prepared) this.setState({ ...prepared, action });
  }

  // A click on an action button; polishing keeps the text's own language.
  async pickAction(action: Action): Promise<void> {
    if (action.mode === 'polishing' && this.view.sourceLang) this.view.targetLang = this.view.sourceLang;
    await this.selectAction(action);
  }

  chooseSource(code: string): void {
    this.inputSeq += 1;
    this.view.sourceLang = code;
    this.setState({ ...this.state, sourceLang: code, text: this.view.editorText });
  }

  chooseTarget(code: string): void {
    this.inputSeq += 1;
    this.manualTarget = true;
    this.view.targetLang = code;
    this.setState({ ...this.state, targetLang: code, text: this.view.editorText });
  }

  async submit(): Promise<void> {
    this.skipNextRun = false;
    const { actions } = this.view;
    const action = this.view.selectedAction ?? actions.find((a) => a.mode === 'translate') ?? actions[0];
    if (!action) {
      toast(i18next.t('No available action'), { icon: '❌', duration: TOAST_MS });
      return;
    }
    this.view.selectedAction = action;
    this.commit();
    try {
      const prepared = await this.prepare(this.view.editorText, action);
      if (!prepared) return;
      const next = { ...prepared, action };
      // The same state again still runs: a submit always asks.
      if (sameValue(next, this.state)) this.retryCount += 1;
      this.setState(next);
    } catch (e) {
      console.error('submit failed:', e);
      toast(errorText(e), { icon: '❌', duration: TOAST_MS });
    }
  }

  // A selection inside the input box; only the translate action looks up a
  // selected word, every other action keeps it empty.
  selectWord(word: string): void {
    const selected = this.view.selectedAction?.mode === 'translate' ? word : '';
    if (selected === this.view.selectedWord) return;
    this.view.selectedWord = selected;
    if (selected) this.view.highlightWords = [];
    this.commit();
  }

  toggleVocabularyTools(): void {
    this.view.vocabularyTools = !this.view.vocabularyTools;
    this.commit();
  }

  // A written article goes into the box with its words marked, and is
  // translated with the translate action.
  async insertArticle(text: string, words: string[]): Promise<void> {
    Object.assign(this.view, { editorText: text, highlightWords: words, selectedWord: '' });
    const action = this.view.actions.find((a) => a.mode === 'translate');
    if (action) await this.selectAction(action);
    else this.commit();
  }

  // The answer becomes the text, translated back from the target into the source.
  swap(): void {
    this.inputSeq += 1;
    const sourceLang = this.view.targetLang || 'en';
    const targetLang = this.view.sourceLang;
    const text = this.view.answer;
    Object.assign(this.view, { sourceLang, targetLang, editorText: text, selectedWord: '' });
    this.setState({ ...this.state, text, sourceLang, targetLang });
  }

  // A word of the answer becomes the next translation, with the translate action.
  async openDetails(word: string): Promise<void> {
    const action = this.view.actions.find((a) => a.mode === 'translate') ?? this.view.selectedAction;
    Object.assign(this.view, { selectedWord: '', editorText: word, selectedAction: action });
    this.commit();
    if (!action) return;
    const prepared = await this.prepareOrReport(word, action);
    if (prepared) this.setState({ ...prepared, action });
  }

  // Empties the box, the answer and the state's text.
  clearInput(): void {
    this.inputSeq += 1;
    Object.assign(this.view, { editorText: '', answer: '', error: '', selectedWord: '' });
    this.setState({ ...this.state, text: '' });
  }

  // An image is being recognised: nothing is translated meanwhile.
  beginRecognition(): void {
    this.inputSeq += 1;
    this.setState({ ...this.state, text: '' });
  }

  // Recognised text is translated with the selected action; with none it is dropped.
  async applyRecognisedText(text: string): Promise<void> {
    const action = this.view.selectedAction;
    if (!action || !text) return;
    Object.assign(this.view, { editorText: text, selectedWord: '' });
    this.commit();
    const prepared = await this.prepareOrReport(text, action);
    if (prepared) this.setState({ ...prepared, action });
  }

  // The input box's token count, kept with the history records.
  setTokenCount(count: number): void {
    this.tokenCount = count;
  }

  retry(): void {
    this.retryCount += 1;
    this.commit();
  }

  stopRun(): void {
    this.controller?.abort('stop');
    this.view.translating = false;
    this.view.caption = STOPPED_CAPTION;
    this.commit();
  }

  back(): void {
    this.restoreEntry(this.stack.back());
  }

  forward(): void {
    this.restoreEntry(this.stack.forward());
  }

  restoreHistory(record: HistoryRecord): void {
    this.history.keep(record.id);
    const next = this.showSaved({
      ...record,
      provider: isProviderId(record.provider) ? record.provider : this.state.provider || this.settings?.provider,
    });
    if (!sameValue(next, this.state)) this.skipNextRun = true;
    this.inputSeq += 1;
    this.setState(next);
  }

  // Shows a translation of the back/forward stack or the history in the
  // view and answers the state it stands for; what it does not name, the
  // current state gives.
  private showSaved(saved: SavedTranslation): TranslationState {
    const action = this.findAction(saved.actionId, saved.actionMode);
    if (action) this.view.selectedAction = action;
    Object.assign(this.view, {
      sourceLang: saved.sourceLang,
      targetLang: saved.targetLang,
      editorText: saved.text,
      answer: saved.translatedText,
      caption: '',
      error: '',
      selectedWord: '',
      highlightWords: [],
      vocabularyTools: false,
    });
    return {
      ...this.state,
      text: saved.text,
      sourceLang: saved.sourceLang,
      targetLang: saved.targetLang,
      action: action ?? this.state.action,
      provider: saved.provider || this.state.provider,
      engineModel: saved.engineModel || this.state.engineModel,
    };
  }

  // ---- preparation and loading --------------------------------------------

  // Detects the source and chooses the target for a text; answers nothing
  // when a later input has set the state meanwhile.
  private async prepare(text: string, action: Action): Promise<TranslationState | undefined> {
    const seq = ++this.inputSeq;
    const source = await detectLanguage(text);
    const settings = await getSettings();
    if (seq !== this.inputSeq) return undefined;
    const current = this.view.targetLang;
    let target: string;
    if (action.mode === 'translate' && (!this.manualTarget || source === current)) {
      target = chooseTargetLanguage(source, settings.defaultTargetLanguage, settings.writingTargetLanguage);
    } else {
      target = current || settings.defaultTargetLanguage || source;
    }
    this.view.sourceLang = source;
    this.view.targetLang = target;
    return { ...this.state, sourceLang: source, targetLang: target, text };
  }

  private async prepareOrReport(text: string, action: Action): Promise<TranslationState | undefined> {
    try {
      return await this.prepare(text, action);
    } catch (e) {
      console.error('preparing the translation failed:', e);
      return undefined;
    }
  }

  private findAction(id: number | undefined, mode: string | undefined): Action | undefined {
    const { actions } = this.view;
    return id !== undefined ? actions.find((a) => a.id === id) : actions.find((a) => mode !== undefined && a.mode === mode);
  }

  private async loadActions(): Promise<void> {
    let actions: Action[];
    try {
      actions = await (await loadDatabase()).actionService.list();
    } catch (e) {
      console.error('listing the actions failed:', e);
      return;
    }
    this.view.actions = actions;
    const selected = this.view.selectedAction;
    const replacement = selected && this.findAction(selected.id, selected.mode);
    if (replacement && !sameValue(replacement, selected)) void this.selectAction(replacement);
    else this.commit();
  }

  private async selectDefaultAction(): Promise<void> {
    try {
      const settings = await getSettings();
      const action = await findDefaultAction(settings.defaultTranslateMode, (await loadDatabase()).actionService);
      if (action && !this.view.selectedAction) await this.selectAction(action);
    } catch (e) {
      console.error('choosing the default action failed:', e);
    }
  }

  private async readUpdateResult(): Promise<void> {
    if (!isDesktopShell()) return;
    try {
      const [checked, result] = await commands.getUpdateResult();
      if (!checked) return;
      this.view.updateResult = result ?? undefined;
      this.commit();
    } catch (e) {
      console.error('reading the update result failed:', e);
    }
  }

  // ---- back and forward ---------------------------------------------------

  private restoreEntry(entry: StackEntry | undefined): void {
    if (!entry) return;
    this.controller?.abort();
    this.view.translating = false;
    this.history.reset();
    const next = this.showSaved(entry);
    this.view.wordMode = entry.isWordMode;
    const changed = !sameValue(next, this.state);
    // A stored answer is shown as it is; an entry without one is asked for.
    if (changed && entry.translatedText) this.skipNextRun = true;
    if (!changed && !entry.translatedText) this.retryCount += 1;
    this.inputSeq += 1;
    this.setState(next);
  }

  // ---- publishing ---------------------------------------------------------

  private setState(state: TranslationState): void {
    this.state = state;
    this.commit();
  }

  private makeSnapshot(): TranslatorSnapshot {
    return { ...this.view, state: this.state, canBack: this.stack.canBack, canForward: this.stack.canForward };
  }

  private commit(): void {
    const { answer, translating, error, wordMode } = this.view;
    if (!translating && !error && answer && isComplete(this.state)) this.stack.recordAnswer(this.state, answer, wordMode);
    this.snapshot = this.makeSnapshot();
    this.mirror({ answer, translating, error });
    for (const listener of [...this.listeners]) listener();
    this.scheduleRun();
  }

  private runInputs(): string {
    return JSON.stringify([this.state, this.retryCount, this.view.selectedWord]);
  }

  // Changes made in one turn of the event loop start one run, after them.
  private scheduleRun(): void {
    if (!this.started || this.runScheduled || this.runInputs() === this.lastRunInputs) return;
    this.runScheduled = true;
    queueMicrotask(() => {
      this.runScheduled = false;
      const inputs = this.runInputs();
      if (!this.started || inputs === this.lastRunInputs) return;
      this.lastRunInputs = inputs;
      void this.run();
    });
  }

  // ---- the run ------------------------------------------------------------

  private async run(): Promise<void> {
    this.controller?.abort();
    const controller = new AbortController();
    this.controller = controller;
    const { signal } = controller;
    const state = this.state;
    // Also a run that is skipped pushes its state, so that a restored
    // history item can be reached again by back and forward.
    if (isComplete(state)) this.stack.push(state);

    if (this.skipNextRun) {
      this.skipNextRun = false;
      this.view.translating = false;
      this.commit();
      return;
    }
    const next = this.runCounter + 1;
    this.runCounter = next > RUN_COUNTER_LIMIT ? 0 : next;
    const run = this.runCounter;
    if (!isComplete(state)) {
      this.view.translating = false;
      this.commit();
      return;
    }

    const selectedWord = this.view.selectedWord;
    this.view.vocabularyTools = false;
    const trace = startTrace('translate', {
      mode: state.action.mode,
      provider: state.provider,
      target: state.targetLang,
      chars: state.text.length,
    });
    this.history.reset();
    const key = translationCacheKey(state, selectedWord, this.retryCount);
    const outcome: RunOutcome = { failed: false, cached: false, normalEnd: false };
    const batcher = new AnswerBatcher(
      (text) => this.showAnswer(this.view.answer + text, trace),
      () => signal.aborted,
    );
    Object.assign(this.view, {
      caption: runningCaption(state.action.mode, state.sourceLang, state.targetLang),
      answer: '',
      error: '',
      translating: true,
    });
    this.commit();

    const cached = this.cache.get(key);
    if (cached !== undefined) {
      this.applyFinish('stop', state, outcome);
      this.showAnswer(cached, trace);
      this.reportNormalEnd(outcome);
      finishTrace('cache-hit', { trace });
      void this.writeHistory(state);
      return;
    }

    const fail = (message: string) => {
      outcome.failed = true;
      if (outcome.cached) this.cache.delete(key);
      this.view.caption = ERROR_CAPTION;
      this.view.error = message;
      this.commit();
    };

    try {
      await translate({
        action: state.action,
        signal,
        text: state.text,
        selectedWord,
        detectFrom: state.sourceLang,
        detectTo: state.targetLang,
        onStatusCode: (status) => {
          if (signal.aborted) return;
          this.view.authFailure = authFailureStatuses.has(status);
          this.commit();
        },
        onMessage: (message: TranslatedMessage) => {
          if (signal.aborted || !message.content) return;
          this.view.wordMode = message.isWordMode;
          if (message.isFullText) {
            batcher.take();
            this.showAnswer(message.content, trace);
          } else batcher.add(message.content);
        },
        onFinish: (reason) => {
          if (signal.aborted) return;
          const held = batcher.take();
          const cacheable = this.applyFinish(reason, state, outcome);
          this.view.answer += held;
          if (cacheable) {
            this.cache.set(key, this.view.answer);
            outcome.cached = true;
          }
          this.commit();
          this.reportNormalEnd(outcome);
          void this.writeHistory(state);
          finishTrace(reason, { trace });
        },
        onError: (error) => {
          if (!signal.aborted) fail(errorText(error));
        },
      });
    } catch (e) {
      if (signal.aborted || isAbortError(e)) finishTrace('aborted', { trace });
      else {
        fail(errorText(e));
        finishTrace('error', { trace });
      }
    }
    finishTrace('closed', { trace });
    if (!signal.aborted && run === this.runCounter) {
      this.view.translating = false;
      this.commit();
    }
  }

  private showAnswer(answer: string, trace: PerfTrace): void {
    this.view.answer = answer;
    if (answer && !trace.finished) markTraceOnce('paint');
    this.commit();
  }

  // Applies a finish reason to the caption and error; answers whether the
  // answer may be cached: normal and cut-short ends of a run without errors.
  private applyFinish(reason: string, state: CompleteState, outcome: RunOutcome): boolean {
    this.view.translating = false;
    const kind = finishKind(reason);
    if (kind === 'normal') {
      outcome.normalEnd = true;
      if (!outcome.failed) this.view.caption = doneCaption(state.action.mode, state.sourceLang, state.targetLang);
    } else if (kind === 'length') {
      toast(i18next.t('Chars Limited'), { icon: '😥', duration: TOAST_MS });
    } else {
      // An error the service already reported is the more telling text.
      if (!outcome.failed) this.view.error = finishErrorText(reason, this.view.caption);
      this.view.caption = ERROR_CAPTION;
      outcome.failed = true;
    }
    return !outcome.failed;
  }

  private reportNormalEnd(outcome: RunOutcome): void {
    if (!outcome.normalEnd) return;
    const end = { editorText: this.view.editorText, answer: this.view.answer, wordMode: this.view.wordMode };
    for (const listener of [...this.normalEndListeners]) listener(end);
  }

  private writeHistory(state: CompleteState): Promise<void> {
    return this.history.write({
      state,
      answer: this.view.answer,
      wordMode: this.view.wordMode,
      tokenCount: this.tokenCount,
      settingProvider: this.settings?.provider,
      settingModel: this.settings?.apiModel,
    });
  }
}
