// What every language-model engine offers: `sendMessage` streams one answer
// into the callbacks of its request, `listModels` fills the model selector and
// `getModel` names the model the settings choose. Engines keep nothing
// between calls; each operation reads the settings afresh.

export interface EngineMessage {
  content: string;
  role: string;
}

export interface SendMessageRequest {
  signal: AbortSignal;
  rolePrompt: string;
  commandPrompt: string;
  modelOverride?: string;
  thinkingBudget?: number;
  onMessage: (message: EngineMessage) => void;
  onFinished: (reason: string) => void;
  onError: (error: string) => void;
  onStatusCode?: (status: number) => void;
}

export interface ModelEntry {
  id: string;
  name: string;
  description?: string;
}

export abstract class AbstractEngine {
  // Completes when the request has ended; rejects on cancellation (an error
  // named "AbortError") and when the native fetch or a preliminary request fails.
  abstract sendMessage(request: SendMessageRequest): Promise<void>;
  abstract listModels(apiKey: string): Promise<ModelEntry[]>;
  abstract getModel(): Promise<string>;
}

// The one user text of services that take a single message.
export function combinedPrompt(request: Pick<SendMessageRequest, 'rolePrompt' | 'commandPrompt'>): string {
  return request.rolePrompt ? `${request.rolePrompt}\n\n${request.commandPrompt}` : request.commandPrompt;
}

// The model a request names, else the one the settings choose.
export function chosenModel(request: SendMessageRequest, fromSettings: string): string {
  return request.modelOverride ? request.modelOverride : fromSettings;
}

// The model setting's value "__custom__" means the custom model name.
export const customOr = (model: string | undefined, custom: string | undefined): string =>
  model === '__custom__' ? (custom ?? '') : (model ?? '');
