// The offline voices of the desktop shell for unit tests: a fake shell whose
// synthesize_local_tts waits for the test to answer each request, and the
// fake audio output.

import { FakeAudioContext, fakeWav } from './fakeAudioContext';
import { installFakeShell, type FakeShell } from './fakeShell';

export interface SynthesisRequest {
  text: string;
  lang: string;
  rate: number;
  answer: (wav: string) => void;
  fail: (error: string) => void;
}

export const flush = async () => {
  for (let i = 0; i < 30; i++) await Promise.resolve();
};

export const output = () => FakeAudioContext.instances[FakeAudioContext.instances.length - 1];

export function installFakeSpeech(): { shell: FakeShell; requests: SynthesisRequest[]; answerAll: (duration?: number) => Promise<void> } {
  const requests: SynthesisRequest[] = [];
  const shell = installFakeShell(window as unknown as Record<string, unknown>, { label: 'translator' });
  shell.commands.synthesize_local_tts = (args) =>
    new Promise((resolve, reject) =>
      requests.push({ ...(args as { text: string; lang: string; rate: number }), answer: resolve, fail: reject }),
    );
  // Each install gets an output of its own.
  for (const c of FakeAudioContext.instances) c.state = 'closed';
  (globalThis as Record<string, unknown>).AudioContext = FakeAudioContext;
  const answerAll = async (duration = 1) => {
    for (let i = 0; i < requests.length; i++) {
      requests[i].answer(fakeWav(requests[i].text, duration));
      await flush();
    }
  };
  return { shell, requests, answerAll };
}
