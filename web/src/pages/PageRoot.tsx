// The root element of a window's view, named after its label.

export function PageRoot({ label }: { label: string }) {
  return <main data-page={label} />;
}
