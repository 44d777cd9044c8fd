// The image input of the translator view, apart from React: dropped paths
// and picked files are checked, read and recognised, and the text read is
// handed to the view. It keeps what the view shows of it: the recognising
// flag, the status line (on while recognising and for 1,500 ms after) and
// the alert of a refused image or a failed recognition.

import { checkDroppedName, checkFileCount, checkPickedType, checkSize } from './imageChecks';

export const STATUS_AFTER_MS = 1_500;
export const PROCESSING_STATUS = 'OCR Processing...';
export const SUCCESS_STATUS = 'OCR Success';

// The view's side: its translation state.
export interface RecognisedTextTarget {
  // A recognition begins: the state's text is emptied, so nothing is translated meanwhile.
  beginRecognition(): void;
  // The text read: shown and translated with the selected action, dropped without one.
  submitRecognisedText(text: string): Promise<void>;
}

export interface ImageInputServices {
  // A file the user has just dropped: its size, then its bytes.
  sizeOfDropped(path: string): Promise<number>;
  readDropped(path: string): Promise<Uint8Array<ArrayBuffer>>;
  recognize(image: Blob): Promise<string>;
}

export interface ImageInputSnapshot {
  recognising: boolean;
  // Empty while no status is shown.
  status: string;
  // Empty while no alert is shown.
  alert: string;
}

function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  const message = (e as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : String(e);
}

export class ImageInput {
  private snapshot: ImageInputSnapshot = { recognising: false, status: '', alert: '' };
  private readonly listeners = new Set<() => void>();
  // Only the latest image's text reaches the view.
  private latest = 0;
  private statusTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly target: RecognisedTextTarget,
    private readonly services: ImageInputServices,
  ) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): ImageInputSnapshot => this.snapshot;

  // The paths of the shell's drag-and-drop event.
  async dropPaths(paths: readonly string[]): Promise<void> {
    const [path] = paths;
    const refused = checkFileCount(paths.length) ?? checkDroppedName(path);
    if (refused) return this.showAlert(refused);
    let image: Uint8Array<ArrayBuffer>;
    try {
      // The size first, so that a large file is never read.
      const tooLarge = checkSize(await this.services.sizeOfDropped(path));
      if (tooLarge) return this.showAlert(tooLarge);
      image = await this.services.readDropped(path);
    } catch (e) {
      return this.showAlert(errorText(e));
    }
    const tooLarge = checkSize(image.length);
    if (tooLarge) return this.showAlert(tooLarge);
    await this.recognise(new Blob([image]));
  }

  // The files of the upload button.
  async pickFiles(files: readonly Blob[]): Promise<void> {
    const [file] = files;
    const refused = checkFileCount(files.length) ?? checkPickedType(file.type) ?? checkSize(file.size);
    if (refused) return this.showAlert(refused);
    await this.recognise(file);
  }

  dismissAlert(): void {
    this.update({ alert: '' });
  }

  private async recognise(image: Blob): Promise<void> {
    const run = ++this.latest;
    clearTimeout(this.statusTimer);
    this.target.beginRecognition();
    this.update({ recognising: true, status: PROCESSING_STATUS });
    let text: string;
    try {
      text = await this.services.recognize(image);
    } catch (e) {
      if (run !== this.latest) return;
      // A failure is no success: the status goes and the reason shows.
      this.update({ recognising: false, status: '', alert: errorText(e) });
      return;
    }
    if (run !== this.latest) return;
    this.update({ recognising: false, status: SUCCESS_STATUS });
    this.statusTimer = setTimeout(() => this.update({ status: '' }), STATUS_AFTER_MS);
    await this.target.submitRecognisedText(text);
  }

  private showAlert(alert: string): void {
    this.update({ alert });
  }

  private update(change: Partial<ImageInputSnapshot>): void {
    this.snapshot = { ...this.snapshot, ...change };
    for (const listener of this.listeners) listener();
  }
}
