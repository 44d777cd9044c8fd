// The duration text of a setting such as the Ollama model's lifetime: a
// number and a unit, "s", "m" or "h"; "-1m" means forever.

export type DurationUnit = 's' | 'm' | 'h' | 'forever';

export function readDuration(value: string | undefined): { amount: number; unit: DurationUnit } {
  const match = /^(-?\d+)([smh])$/.exec(value ?? '');
  if (!match) return { amount: 0, unit: 's' };
  const amount = Number(match[1]);
  return { amount, unit: amount < 0 ? 'forever' : (match[2] as DurationUnit) };
}

export function withUnit(amount: number, unit: DurationUnit): string {
  if (unit === 'forever') return '-1m';
  return `${amount < 0 ? 1 : amount}${unit}`;
}

// Numbers as typed: empty is 0, text that is no number leaves the value as it was.
export function typedNumber(text: string | number, previous: number, integer = true): number {
  if (typeof text === 'number') return text;
  if (text.trim() === '') return 0;
  const n = Number(text);
  if (!Number.isFinite(n) || (integer && !Number.isInteger(n))) return previous;
  return n;
}
