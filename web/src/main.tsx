import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { currentWindowLabel } from './shell';

function Page({ label }: { label: string }) {
  return (
    <main data-window-label={label}>
      <h1>Quolva Translator</h1>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Page label={currentWindowLabel()} />
  </StrictMode>,
);
