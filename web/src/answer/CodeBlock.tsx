// A highlighted code block with line numbers and a copy button, in the
// light or dark colours of the window's theme. It carries highlight.js with
// its common languages, so it is loaded the first time a code block shows.

import { ActionIcon, Tooltip, useComputedColorScheme } from '@mantine/core';
import hljs from 'highlight.js/lib/common';
import darkTheme from 'highlight.js/styles/github-dark.css?inline';
import lightTheme from 'highlight.js/styles/github.css?inline';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import MdCheck from 'md-icon:MdCheck';
import MdContentCopy from 'md-icon:MdContentCopy';
import { copyText } from './copyText';

const COPIED_MS = 2_000;
const THEME_ELEMENT = 'quolva-code-theme';

// One style element for the page, holding the theme of the window's scheme.
function useCodeTheme(scheme: 'light' | 'dark') {
  useEffect(() => {
    let element = document.getElementById(THEME_ELEMENT);
    if (!element) {
      element = document.createElement('style');
      element.id = THEME_ELEMENT;
      document.head.appendChild(element);
    }
    element.textContent = scheme === 'dark' ? darkTheme : lightTheme;
  }, [scheme]);
}

export default function CodeBlock({ code, language }: { code: string; language: string }) {
  const { t } = useTranslation();
  const scheme = useComputedColorScheme('light');
  useCodeTheme(scheme);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  // highlight.js escapes the code it marks up; a language it does not know
  // shows as plain text.
  const html = useMemo(
    () => (language !== 'text' && hljs.getLanguage(language) ? hljs.highlight(code, { language }).value : undefined),
    [code, language],
  );
  const lines = code.split('\n').length;

  const copy = () =>
    copyText(code)
      .then(() => {
        setCopied(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), COPIED_MS);
      })
      .catch((e: unknown) => console.error('copying the code failed:', e));

  return (
    <div className="quolva-code" data-language={language}>
      <Tooltip label={t('Copy to clipboard')}>
        <ActionIcon
          className="quolva-code-copy"
          variant="subtle"
          color="gray"
          size="sm"
          aria-label={t('Copy to clipboard')}
          data-copied={copied || undefined}
          onClick={() => void copy()}
        >
          {copied ? <MdCheck /> : <MdContentCopy />}
        </ActionIcon>
      </Tooltip>
      <pre className="hljs">
        {language !== 'text' && (
          <span className="quolva-code-lines" aria-hidden="true">
            {Array.from({ length: lines }, (_, i) => `${i + 1}\n`).join('')}
          </span>
        )}
        {html !== undefined ? (
          <code className={`language-${language}`} dangerouslySetInnerHTML={{ __html: html }} />
        ) : (
          <code className={`language-${language}`}>{code}</code>
        )}
      </pre>
    </div>
  );
}
