// Public base addresses of the built-in language-model services, taken from
// app/endpoints.json when the front end is built (see vite.config.ts). The
// run-time override of that file reaches the native side only.

declare const __SERVICE_ADDRESSES__: {
  openaiApi: string;
  geminiApi: string;
  groqApi: string;
  claudeApi: string;
};

export const serviceAddresses = __SERVICE_ADDRESSES__;
