// A provider's icon: a small round badge in the provider's own colour with
// its initial, drawn in the page so that no image file has to be fetched.

import './providerIcon.css';

const colours: Record<string, string> = {
  OpenAI: '#10a37f',
  TeamoRouter: '#2f6fde',
  OpenRouter: '#6466f1',
  LiteLLM: '#e8590c',
  Claude: '#d97757',
  Kimi: '#1a1a1a',
  ChatGLM: '#3859ff',
  Cohere: '#39594d',
  Ollama: '#4a4a4a',
  Gemini: '#4285f4',
  Azure: '#0078d4',
  MiniMax: '#e5484d',
  Moonshot: '#16191e',
  Groq: '#f55036',
  DeepSeek: '#4d6bfe',
  Cerebras: '#f05a28',
  ChatGPT: '#10a37f',
};

// The initial is drawn by the style sheet, so it is no part of the text of
// the option or line that carries the icon.
export function ProviderIcon({ provider, size = 10 }: { provider: string; size?: number }) {
  if (!provider) return null;
  return (
    <span
      className="quolva-provider-icon"
      aria-hidden="true"
      data-provider-icon={provider}
      data-initial={provider[0]}
      style={{ width: size, height: size, fontSize: size * 0.7, background: colours[provider] ?? '#868e96' }}
    />
  );
}
