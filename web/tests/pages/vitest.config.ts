// The page tests: the built front end (web/dist) in Debian's Chromium, driven
// by playwright-core, against the fake shell of tests/support. Run them after
// `npm run build`.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ['*.test.ts'],
    testTimeout: 30000,
    hookTimeout: 60000,
    fileParallelism: false,
  },
});
