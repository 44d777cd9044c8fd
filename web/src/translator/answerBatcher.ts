// The batching of one run's streamed pieces: the first piece is shown at
// once, later ones wait in a buffer that a flush appends 120 ms after the
// first piece that found no flush pending, so the answer is not laid out
// again for every small piece. A cancelled run's flush appends nothing.

export const BATCH_DELAY_MS = 120;

export class AnswerBatcher {
  private buffer = '';
  private timer: ReturnType<typeof setTimeout> | undefined;
  private shownFirst = false;

  constructor(
    private readonly append: (text: string) => void,
    private readonly isCancelled: () => boolean,
  ) {}

  add(piece: string): void {
    if (!this.shownFirst) {
      this.shownFirst = true;
      this.append(piece);
      return;
    }
    this.buffer += piece;
    this.timer ??= setTimeout(() => this.flush(), BATCH_DELAY_MS);
  }

  // Hands over what the buffer holds and empties it; the pending flush is dropped.
  take(): string {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    const held = this.buffer;
    this.buffer = '';
    return held;
  }

  private flush(): void {
    this.timer = undefined;
    const held = this.take();
    if (held && !this.isCancelled()) this.append(held);
  }
}
