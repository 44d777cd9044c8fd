// The vocabulary export's CSV text. `updatedAt` goes bare behind a TAB so that
// spreadsheet programs keep its digits as text; every line, the header too,
// ends in a comma and CR LF.

export function collectionCsv(records: readonly object[]): string {
  if (records.length === 0) return '';
  const columns = Object.keys(records[0]);
  const cell = (column: string, value: unknown): string => {
    const text = value === undefined || value === null ? '' : String(value);
    return column === 'updatedAt' ? `\t${text},` : `"${text.replaceAll('"', '""')}",`;
  };
  const header = columns.map((column) => `${column},`).join('') + '\r\n';
  const lines = records.map(
    (record) => columns.map((column) => cell(column, (record as Record<string, unknown>)[column])).join('') + '\r\n',
  );
  return header + lines.join('');
}
