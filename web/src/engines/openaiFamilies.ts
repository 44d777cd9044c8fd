// How an OpenAI model id shapes its request: whether it belongs on the
// responses API, which fields its body starts with, and which families take
// a reasoning effort of "none". Every test here works on the lower-case id.

export type RequestBody = Record<string, unknown>;

const responsesFamilies = /^(gpt-5|o\d+|gpt-4o|gpt-4\.1|gpt-4\.5)($|[.-])/;

export function isResponsesFamily(model: string): boolean {
  return responsesFamilies.test(model.trim().toLowerCase());
}

const sampling = { temperature: 0, top_p: 1, frequency_penalty: 1, presence_penalty: 1 };

// The first matching rule gives the fields that follow `model` and `stream`.
const bodyRules: [test: (m: string) => boolean, fields: RequestBody][] = [
  [(m) => m.startsWith('gpt-3') || m.startsWith('gpt-4'), sampling],
  [(m) => /^o[134]/.test(m), { reasoning_effort: 'low' }],
  [(m) => /^gpt-5(\.0)?(-mini|-nano)?-pro\b/.test(m), { reasoning_effort: 'low' }],
  [(m) => m.startsWith('gpt-5') && /-chat|-code|instant/.test(m), {}],
  [(m) => /^gpt-5\.[1-9]/.test(m), {}],
  [(m) => /^gpt-5(-mini|-nano)?(\b|-)/.test(m) && !m.startsWith('gpt-5.'), { reasoning_effort: 'minimal' }],
];

export function familyBody(model: string): RequestBody {
  const lower = model.toLowerCase();
  const rule = bodyRules.find(([test]) => test(lower));
  return { model, stream: true, ...(rule ? rule[1] : {}) };
}

export function takesNoneEffort(model: string): boolean {
  return /^gpt-5\.[1-9]/.test(model.toLowerCase());
}

// Azure deployments of these families count their limit as completion tokens.
export function countsCompletionTokens(model: string): boolean {
  return /^(gpt-4o|gpt-4\.1|gpt-5|o\d)($|[-.])/.test(model.trim().toLowerCase());
}
