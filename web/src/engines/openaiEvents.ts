// Turning the server-sent events of the OpenAI chat, completions and
// responses APIs into pieces of the answer and its end.

import type { Answer } from './answer';
import { asObject, asString, asText, parseErrorText, type Json } from './json';
import type { OpenAIApi } from './openaiBody';

// The whole text of a finished response: `output_text`, else the output_text
// contents of every output item in order.
function extractResponseOutputText(event: Json): string {
  const response = asObject(event.response);
  if (typeof response.output_text === 'string') return response.output_text;
  if (!Array.isArray(response.output)) return '';
  return response.output
    .flatMap((item) => {
      const content = asObject(item).content;
      return Array.isArray(content) ? content : [];
    })
    .filter((c) => asObject(c).type === 'output_text')
    .map((c) => asString(asObject(c).text))
    .join('');
}

function failureText(event: Json): string {
  const nested = asObject(asObject(event.response).error).message;
  const candidates = [nested, asObject(event.error).message, event.message];
  const found = candidates.find((m) => m !== undefined && m !== null);
  return found === undefined ? 'Unknown error' : asText(found);
}

function responsesEvents(answer: Answer): (event: Json) => void {
  let deltaSeen = false;
  // The finished response repeats every text that a done event already gave.
  let doneTextGiven = false;
  return (event) => {
    switch (event.type) {
      case 'response.output_text.delta':
        deltaSeen = true;
        answer.deliver(asString(event.delta), 'assistant');
        break;
      case 'response.output_text.done':
        if (deltaSeen) break;
        doneTextGiven ||= asString(event.text) !== '';
        answer.deliver(asString(event.text), 'assistant');
        break;
      case 'response.completed':
        if (!deltaSeen && !doneTextGiven) answer.deliver(extractResponseOutputText(event), 'assistant');
        answer.finish('stop');
        break;
      case 'response.incomplete': {
        const reason = asObject(asObject(event.response).incomplete_details).reason;
        answer.finish(typeof reason === 'string' && reason ? reason : 'incomplete');
        break;
      }
      case 'response.failed':
      case 'error':
        answer.fail(failureText(event));
        break;
    }
  };
}

function choiceEvents(api: 'chat' | 'completions', answer: Answer): (event: Json) => void {
  return (event) => {
    const groq = asObject(event.x_groq);
    if (groq.error !== undefined && groq.error !== null) answer.report(asText(groq.error));
    if (!Array.isArray(event.choices) || event.choices.length === 0) return;
    const choice = asObject(event.choices[0]);
    if (api === 'chat') {
      const delta = asObject(choice.delta);
      answer.deliver(asString(delta.content), asString(delta.role));
    } else {
      answer.deliver(asString(choice.text), '');
    }
    if (typeof choice.finish_reason === 'string' && choice.finish_reason) answer.finish(choice.finish_reason);
  };
}

// The handler of each event's data. A data line that is not JSON ends the
// answer: "[DONE]" as a normal end, anything else as an error.
export function openAIEventHandler(api: OpenAIApi, answer: Answer): (data: string) => void {
  const handle = api === 'responses' ? responsesEvents(answer) : choiceEvents(api, answer);
  return (data) => {
    if (answer.ended) return;
    let event: unknown;
    try {
      event = JSON.parse(data);
    } catch (e) {
      if (data.trim() === '[DONE]') answer.finish('stop');
      else answer.fail(parseErrorText(e));
      return;
    }
    handle(asObject(event));
  };
}
