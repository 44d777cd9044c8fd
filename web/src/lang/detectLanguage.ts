// Detection of a text's language: the web detector that the setting
// `languageDetectionEngine` names, with the local heuristic behind it for
// "local", any other value, and every way a web detector can fail. It never
// fails and looks at no more than the first 1,000 characters.

import { getSettings } from '../settings/store';
import { detectLanguageLocally } from './localDetection';
import { webDetectors } from './webDetectors';

async function selectedDetector() {
  try {
    const engine = (await getSettings()).languageDetectionEngine;
    return Object.hasOwn(webDetectors, engine) ? webDetectors[engine] : undefined;
  } catch (e) {
    console.warn('language detection settings unreadable, detecting locally:', e);
    return undefined;
  }
}

export async function detectLanguage(text: string): Promise<string> {
  const cut = text.slice(0, 1000);
  const detector = await selectedDetector();
  if (detector) {
    try {
      const code = await detector(cut);
      if (code) return code;
    } catch (e) {
      console.warn('remote language detection failed, falling back to local detection:', e);
    }
  }
  return detectLanguageLocally(cut);
}
