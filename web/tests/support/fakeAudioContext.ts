// A stand-in for the Web Audio output, for unit tests of speech: its clock
// moves only when the test says so, "decoding" reads back the piece text and
// length that fakeWav() put into the answer, and every node it creates stays
// inspectable.

export interface FakeSource {
  text: string;
  duration: number;
  startedAt?: number;
  stopped: boolean;
  onended: (() => void) | null;
}

export interface FakeGain {
  value: number;
  ramps: [number, number][];
  disconnected: boolean;
}

// The answer of synthesize_local_tts for a piece: a piece of `duration`
// seconds, silent for its first and last tenth.
export function fakeWav(text: string, duration = 1): string {
  return btoa(String.fromCharCode(...new TextEncoder().encode(JSON.stringify({ text, duration }))));
}

const SAMPLE_RATE = 100;

export class FakeAudioContext {
  static instances: FakeAudioContext[] = [];
  currentTime = 0;
  state: 'running' | 'suspended' | 'closed' = 'suspended';
  destination = {};
  sources: FakeSource[] = [];
  gains: FakeGain[] = [];

  constructor() {
    FakeAudioContext.instances.push(this);
  }

  resume() {
    this.state = 'running';
    return Promise.resolve();
  }

  suspend() {
    this.state = 'suspended';
    return Promise.resolve();
  }

  createGain() {
    const record: FakeGain = { value: 1, ramps: [], disconnected: false };
    this.gains.push(record);
    const param = {
      get value() {
        return record.value;
      },
      set value(v: number) {
        record.value = v;
      },
      cancelScheduledValues: () => undefined,
      setValueAtTime: () => undefined,
      linearRampToValueAtTime: (v: number, t: number) => void record.ramps.push([v, t]),
    };
    return { gain: param, connect: () => undefined, disconnect: () => void (record.disconnected = true) };
  }

  createBufferSource() {
    const record: FakeSource = { text: '', duration: 0, stopped: false, onended: null };
    this.sources.push(record);
    return {
      set buffer(b: { text: string; duration: number }) {
        record.text = b.text;
        record.duration = b.duration;
      },
      set onended(f: (() => void) | null) {
        record.onended = f;
      },
      connect: () => undefined,
      disconnect: () => undefined,
      start: (at: number) => void (record.startedAt = at),
      stop: () => void (record.stopped = true),
    };
  }

  async decodeAudioData(data: ArrayBuffer) {
    const { text, duration } = JSON.parse(new TextDecoder().decode(data)) as { text: string; duration: number };
    if (text === 'undecodable') throw new Error('EncodingError');
    const samples = new Float32Array(Math.round(duration * SAMPLE_RATE));
    samples.fill(0.5, Math.round(samples.length / 10), Math.round((samples.length * 9) / 10));
    return { text, duration, sampleRate: SAMPLE_RATE, getChannelData: () => samples };
  }

  // Moves the clock on and ends every source whose audio is over by then.
  advance(seconds: number) {
    this.currentTime += seconds;
    for (const s of this.sources) {
      if (s.startedAt !== undefined && !s.stopped && s.startedAt + s.duration <= this.currentTime + 1e-9) {
        s.stopped = true;
        s.onended?.();
      }
    }
  }
}
