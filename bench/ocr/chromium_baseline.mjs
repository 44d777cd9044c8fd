// The baseline of the image-recognition benchmark: the same recogniser
// library, engine, six language files and options as the program's page
// (web/src/ocr/recognizeImage.ts), run in Debian's Chromium on a loopback copy
// of the program's build output. Each line "run" on standard input times one
// recognition of the image, from the recogniser's creation to its end, and
// answers one JSON line {ms, text}.
//
//   node chromium_baseline.mjs <web folder> <image.png>

import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { join, normalize } from 'node:path';
import { createInterface } from 'node:readline';

const [web, image] = process.argv.slice(2);
const require = createRequire(join(web, 'package.json'));
const { chromium } = require('playwright-core');
const library = join(require.resolve('tesseract.js/package.json'), '..', 'dist', 'tesseract.esm.min.js');

const files = { '/image.png': image, '/library.js': library };
const server = createServer(async (req, res) => {
  const path = normalize(new URL(req.url, 'http://x').pathname);
  try {
    const body = await readFile(files[path] ?? join(web, 'dist', path));
    const type = path.endsWith('.js') ? 'text/javascript' : path.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    res.writeHead(200, { 'content-type': type }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});
const page = await browser.newPage();
await page.goto(`${origin}/ocr/worker.min.js`);

const recognise = () =>
  page.evaluate(async () => {
    const { createWorker, OEM } = (await import('/library.js')).default;
    const simd = WebAssembly.validate(
      new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]),
    );
    const image = await (await fetch('/image.png')).blob();
    const start = performance.now();
    const worker = await createWorker('eng+chi_sim+chi_tra+jpn+rus+kor', OEM.LSTM_ONLY, {
      workerPath: '/ocr/worker.min.js',
      corePath: `/ocr/${simd ? 'tesseract-core-simd-lstm' : 'tesseract-core-lstm'}.js`,
      langPath: '/ocr/lang',
      gzip: false,
      cacheMethod: 'none',
      workerBlobURL: false,
    });
    const { data } = await worker.recognize(image);
    await worker.terminate();
    return { ms: performance.now() - start, text: data.text };
  });

for await (const line of createInterface({ input: process.stdin })) {
  if (line.trim() !== 'run') continue;
  process.stdout.write(JSON.stringify(await recognise()) + '\n');
}
await browser.close();
server.close();
