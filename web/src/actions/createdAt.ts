// An action's creation time, stored as milliseconds in decimal digits, as
// "yyyy-MM-dd HH:mm:ss" in local time.

const two = (n: number) => String(n).padStart(2, '0');

export function createdAtText(stored: string | undefined): string {
  const millis = Number(stored);
  if (!stored || !Number.isFinite(millis)) return '';
  const d = new Date(millis);
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}
