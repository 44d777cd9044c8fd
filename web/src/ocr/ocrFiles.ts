// Where the in-page recogniser's files live among the embedded assets, and
// the languages it reads. The build copies the files there under these names
// (buildPlugins/ocrAssets.ts) and the runner points the recogniser at them,
// so recognition never reaches the network.

export const OCR_DIR = '/ocr';

// In the order the recogniser tries them.
export const OCR_LANGUAGES = ['eng', 'chi_sim', 'chi_tra', 'jpn', 'rus', 'kor'] as const;

export const WORKER_FILE = 'worker.min.js';

// The recognition engine, each a loader script with its .wasm beside it. The
// engine looks for the .wasm next to the worker script, so all share OCR_DIR.
export const ENGINE_WITH_SIMD = 'tesseract-core-simd-lstm';
export const ENGINE_WITHOUT_SIMD = 'tesseract-core-lstm';

// Unpacked data, one "<language>.traineddata" each.
export const LANGUAGE_DIR = `${OCR_DIR}/lang`;
