import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { resolve } from 'node:path';

// The pages live under pages/ so that the embedded table has no "/index.html"
// key: every window loads "/pages/index.html" by its full path.
export default defineConfig({
  plugins: [react()],
  base: '/',
  server: { port: 3333, strictPort: true },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rolldownOptions: {
      input: {
        index: resolve(__dirname, 'pages/index.html'),
        dummy: resolve(__dirname, 'pages/dummy.html'),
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
