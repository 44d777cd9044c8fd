// The last shaping of an OpenAI-compatible body for the API it goes to: the
// responses API takes `input`, `instructions` and `reasoning`; the completions
// API one prompt text in the chat markup; the chat API one user message.

import { combinedPrompt, type SendMessageRequest } from './engine';
import type { RequestBody } from './openaiFamilies';

export type OpenAIApi = 'responses' | 'completions' | 'chat';

type Prompts = Pick<SendMessageRequest, 'rolePrompt' | 'commandPrompt'>;

function forResponses(body: RequestBody, prompts: Prompts): RequestBody {
  const out = { ...body };
  if ('reasoning_effort' in out) {
    const reasoning = typeof out.reasoning === 'object' && out.reasoning !== null ? out.reasoning : {};
    out.reasoning = { ...reasoning, effort: out.reasoning_effort };
    delete out.reasoning_effort;
  }
  for (const limit of ['max_completion_tokens', 'max_tokens']) {
    if (!(limit in out)) continue;
    if (!('max_output_tokens' in out)) out.max_output_tokens = out[limit];
    delete out[limit];
  }
  for (const key of ['temperature', 'top_p', 'frequency_penalty', 'presence_penalty', 'messages', 'prompt', 'stop'])
    delete out[key];
  out.input = prompts.commandPrompt;
  if (prompts.rolePrompt) out.instructions = prompts.rolePrompt;
  return out;
}

function forCompletions(body: RequestBody, prompts: Prompts): RequestBody {
  const role = prompts.rolePrompt ? `${prompts.rolePrompt}\n\n` : '';
  const prompt = `<|im_start|>user\n${role}${prompts.commandPrompt}\n<|im_end|>\n<|im_start|>assistant\n`;
  return { ...body, prompt, stop: ['<|im_end|>'] };
}

function forChat(body: RequestBody, prompts: Prompts): RequestBody {
  return { ...body, messages: [{ role: 'user', content: combinedPrompt(prompts) }] };
}

export function shapeBody(api: OpenAIApi, body: RequestBody, prompts: Prompts): RequestBody {
  if (api === 'responses') return forResponses(body, prompts);
  if (api === 'completions') return forCompletions(body, prompts);
  return forChat(body, prompts);
}
