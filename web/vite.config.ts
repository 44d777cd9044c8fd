import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

// The public base addresses of the built-in services come from the program's
// one file of remote addresses; only these names reach the page, never a key.
const { addresses } = JSON.parse(readFileSync(resolve(import.meta.dirname, '../app/endpoints.json'), 'utf8'));
const serviceAddresses = Object.fromEntries(
  ['openaiApi', 'geminiApi', 'groqApi', 'claudeApi'].map((name) => [name, addresses[name]]),
);

// The pages live under pages/ so that the embedded table has no "/index.html"
// key: every window loads "/pages/index.html" by its full path.
export default defineConfig({
  plugins: [react()],
  define: { __SERVICE_ADDRESSES__: JSON.stringify(serviceAddresses) },
  base: '/',
  server: { port: 3333, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    // WebKit fetches a module again after its modulepreload link: the view
    // chunks load through import() alone.
    modulePreload: false,
    rolldownOptions: {
      input: {
        index: resolve(import.meta.dirname, 'pages/index.html'),
        dummy: resolve(import.meta.dirname, 'pages/dummy.html'),
      },
      output: {
        hashCharacters: 'hex',
        entryFileNames: 'assets/[name]-[hash:8].js',
        chunkFileNames: 'assets/[name]-[hash:8].js',
        assetFileNames: 'assets/[name]-[hash:8][extname]',
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
  },
});
