// The stream of the engines with protocols of their own (Claude, Gemini,
// Cohere and the web sessions): each piece is one JSON value for the engine's
// handler; a piece that is not JSON and an error body end the answer as an
// error, and a stream that ends without either ends the answer with "stop".

import { streamRequest, type StreamRequestOptions } from '../stream/streamRequest';
import type { Answer } from './answer';
import { errorBodyText, type ErrorBodyShape } from './errorBodies';
import { asObject, parseErrorText, type Json } from './json';

type Request = Pick<StreamRequestOptions, 'method' | 'headers' | 'body' | 'signal' | 'isJSONStream' | 'onStatusCode'>;

export async function streamJsonEvents(
  url: string,
  request: Request,
  answer: Answer,
  handle: (event: Json) => void,
  errorShape: ErrorBodyShape = { firstElement: true },
): Promise<void> {
  await streamRequest(url, {
    ...request,
    onMessage: (data) => {
      if (answer.ended) return;
      let event: unknown;
      try {
        event = JSON.parse(data);
      } catch (e) {
        answer.fail(parseErrorText(e));
        return;
      }
      handle(asObject(event));
    },
    onError: (body) => answer.fail(errorBodyText(body, errorShape)),
  });
  answer.endOfStream();
}
