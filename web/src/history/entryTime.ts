// An entry's time in the user's locale: medium date and short time, else the
// platform's default date text.

export function entryTime(millis: number): string {
  const date = new Date(millis);
  try {
    return new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' }).format(date);
  } catch {
    return date.toString();
  }
}
