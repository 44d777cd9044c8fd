// One request's way to its callbacks. It keeps the request's flags so that
// an answer ends once: after a finish or an error nothing more is delivered,
// and only the first error text reaches the caller, so an error is never
// followed by a finish that would show the answer as done or cache it.

import { markTrace } from '../perf/perfTrace';
import type { SendMessageRequest } from './engine';

export class Answer {
  private finished = false;
  private errored = false;
  private reported = false;
  private tokenMarked = false;

  constructor(
    private readonly request: SendMessageRequest,
    // The OpenAI-compatible and Claude engines mark their first piece of text in the request trace.
    private readonly marksFirstToken = false,
  ) {}

  get ended(): boolean {
    return this.finished || this.errored;
  }

  deliver(content: string, role = ''): void {
    if (!content) return;
    if (this.marksFirstToken && !this.tokenMarked) {
      this.tokenMarked = true;
      markTrace('first-token');
    }
    this.request.onMessage({ content, role });
  }

  finish(reason: string): void {
    if (this.ended) return;
    this.finished = true;
    this.request.onFinished(reason);
  }

  // An error the answer goes on after (a service's note inside a stream).
  report(text: string): void {
    if (this.reported) return;
    this.reported = true;
    this.request.onError(text);
  }

  // An error that ends the answer: no finish follows.
  fail(text: string): void {
    if (this.ended) return;
    this.report(text);
    this.errored = true;
  }

  // The stream ended: an answer that neither finished nor failed ends with "stop".
  endOfStream(): void {
    this.finish('stop');
  }
}
