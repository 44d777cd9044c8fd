// Reads the text of an image inside the page. Each image gets a recogniser
// of its own for the six languages, ended once it has answered; its worker,
// engine and language data all come from the embedded assets. The library
// is loaded on the first image, so the page's first script never waits for it.

import { ENGINE_WITH_SIMD, ENGINE_WITHOUT_SIMD, LANGUAGE_DIR, OCR_DIR, OCR_LANGUAGES, WORKER_FILE } from './ocrFiles';

// The smallest module using a SIMD instruction.
const simdProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

function engineScript(): string {
  const engine = WebAssembly.validate(simdProbe) ? ENGINE_WITH_SIMD : ENGINE_WITHOUT_SIMD;
  return `${OCR_DIR}/${engine}.js`;
}

export async function recognizeImage(image: Blob): Promise<string> {
  const { createWorker, OEM } = await import('tesseract.js');
  // The library reports a failure while the recogniser starts only to this
  // handler (its own promise would never settle), and throws it otherwise.
  let failed: (reason: unknown) => void = () => {};
  const failure = new Promise<never>((_, reject) => {
    failed = reject;
  });
  const starting = createWorker(OCR_LANGUAGES.join('+'), OEM.LSTM_ONLY, {
    workerPath: `${OCR_DIR}/${WORKER_FILE}`,
    corePath: engineScript(),
    langPath: LANGUAGE_DIR,
    gzip: false,
    // The data is in the program already; a copy in the browser database would only cost space.
    cacheMethod: 'none',
    // A worker from a blob: address would need the policy to admit blob: scripts.
    workerBlobURL: false,
    errorHandler: (reason: unknown) => failed(reason),
  });
  const worker = await Promise.race([starting, failure]);
  try {
    const { data } = await Promise.race([worker.recognize(image), failure]);
    return data.text;
  } finally {
    await worker.terminate();
  }
}
