// A provider's icon: a small badge in the provider's own colour with its
// initial, drawn inline so that no image file has to be fetched for it.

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

export function ProviderIcon({ provider, size = 10 }: { provider: string; size?: number }) {
  if (!provider) return null;
  return (
    <svg width={size} height={size} viewBox="0 0 10 10" role="img" aria-hidden="true" data-provider-icon={provider} style={{ flex: 'none' }}>
      <circle cx="5" cy="5" r="5" fill={colours[provider] ?? '#868e96'} />
      <text x="5" y="7.4" textAnchor="middle" fontSize="7" fontWeight="700" fill="#fff" fontFamily="sans-serif">
        {provider[0]}
      </text>
    </svg>
  );
}
