// Copies the in-page recogniser's files into the build, under the names that
// src/ocr/ocrFiles.ts gives them: the worker script, the recognition engine
// with and without SIMD, and the language data of the six languages,
// unpacked (the embedded asset table compresses it better than gzip does,
// and the worker then has nothing to inflate). The Russian data comes from
// Debian's tesseract-ocr-rus, as the npm registry has no package of it.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import type { Plugin } from 'vite';
import {
  ENGINE_WITH_SIMD,
  ENGINE_WITHOUT_SIMD,
  LANGUAGE_DIR,
  OCR_DIR,
  OCR_LANGUAGES,
  WORKER_FILE,
} from '../src/ocr/ocrFiles';

const require = createRequire(import.meta.url);
const packageDir = (name: string) => dirname(require.resolve(`${name}/package.json`));

const DEBIAN_TESSDATA = '/usr/share/tesseract-ocr/5/tessdata';
const FROM_DEBIAN = new Set<string>(['rus']);

function languageData(language: string): Uint8Array {
  if (FROM_DEBIAN.has(language)) {
    const file = join(DEBIAN_TESSDATA, `${language}.traineddata`);
    try {
      return readFileSync(file);
    } catch {
      throw new Error(`${file} is missing: install the Debian package tesseract-ocr-${language} (scripts/install-deps)`);
    }
  }
  const packed = join(packageDir(`@tesseract.js-data/${language}`), '4.0.0_best_int', `${language}.traineddata.gz`);
  return gunzipSync(readFileSync(packed));
}

function ocrFiles(): [string, Uint8Array][] {
  const at = (path: string) => path.replace(/^\//, '');
  const engineDir = packageDir('tesseract.js-core');
  const files: [string, Uint8Array][] = [
    [at(`${OCR_DIR}/${WORKER_FILE}`), readFileSync(join(packageDir('tesseract.js'), 'dist', WORKER_FILE))],
  ];
  for (const engine of [ENGINE_WITH_SIMD, ENGINE_WITHOUT_SIMD])
    for (const extension of ['.js', '.wasm'])
      files.push([at(`${OCR_DIR}/${engine}${extension}`), readFileSync(join(engineDir, engine + extension))]);
  for (const language of OCR_LANGUAGES)
    files.push([at(`${LANGUAGE_DIR}/${language}.traineddata`), languageData(language)]);
  return files;
}

export function ocrAssets(): Plugin {
  return {
    name: 'ocr-assets',
    apply: 'build',
    generateBundle() {
      for (const [fileName, source] of ocrFiles()) this.emitFile({ type: 'asset', fileName, source });
    },
  };
}
