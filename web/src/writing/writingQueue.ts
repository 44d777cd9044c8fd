// The queue between a writing run's streamed answer and the native typing:
// pieces of answer text and the end marker of a run, fed to write_to_input
// one call at a time. Whatever arrives while a call runs goes out joined in
// the next call, and the run's end marker becomes its one finish_writing,
// invoked once the last piece before it was typed and the run's indicator
// call has settled, so the indicator never ends before it began.

type Item = { kind: 'piece'; text: string } | { kind: 'end'; indicatorSettled: Promise<unknown> };

export interface WritingCommands {
  writeToInput(text: string): Promise<unknown>;
  finishWriting(): Promise<unknown>;
}

const printFailure = (command: string) => (e: unknown) => console.error(`[writing] ${command} failed`, e);

export class WritingQueue {
  private items: Item[] = [];
  private busy = false;

  constructor(private readonly native: WritingCommands) {}

  addPiece(text: string): void {
    this.items.push({ kind: 'piece', text });
    this.wake();
  }

  end(indicatorSettled: Promise<unknown>): void {
    this.items.push({ kind: 'end', indicatorSettled });
    this.wake();
  }

  // Raised whenever an item is queued or a write has ended.
  private wake(): void {
    if (!this.busy) void this.drain();
  }

  private async drain(): Promise<void> {
    const pieces: string[] = [];
    let end: Promise<unknown> | undefined;
    for (let item = this.items[0]; item && !end; item = this.items[0]) {
      this.items.shift();
      if (item.kind === 'piece') pieces.push(item.text);
      else end = item.indicatorSettled;
    }
    if (pieces.length === 0 && !end) return;
    this.busy = true;
    try {
      if (pieces.length > 0) await this.native.writeToInput(pieces.join('')).catch(printFailure('write_to_input'));
      if (end) {
        await end.catch(() => undefined);
        await this.native.finishWriting().catch(printFailure('finish_writing'));
      }
    } finally {
      this.busy = false;
      this.wake();
    }
  }
}
