// A text with element slots ("<0>supported region</0>"): each numbered pair is
// replaced by the element of that number holding the enclosed words. The
// template is split before the values are filled in, so a value can never
// become markup, and nothing is rendered through HTML.

import { cloneElement, Fragment, type ReactElement, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { i18n as I18n } from 'i18next';

const slot = /<(\d+)>(.*?)<\/\1>/gs;

export type SlotPart = { text: string } | { slot: number; text: string };

export function splitSlots(template: string): SlotPart[] {
  const parts: SlotPart[] = [];
  let last = 0;
  for (const m of template.matchAll(slot)) {
    if (m.index > last) parts.push({ text: template.slice(last, m.index) });
    parts.push({ slot: Number(m[1]), text: m[2] });
    last = m.index + m[0].length;
  }
  if (last < template.length) parts.push({ text: template.slice(last) });
  return parts;
}

// The parts of a key's text in the current language, placeholders filled.
export function resolveSlots(i18n: I18n, key: string, values: Record<string, unknown> = {}): SlotPart[] {
  const template = i18n.t(key, { skipInterpolation: true }) as string;
  const fill = (text: string) => i18n.services.interpolator.interpolate(text, values, i18n.language, {});
  return splitSlots(template).map((p) => ({ ...p, text: fill(p.text) }));
}

export function SlotText({
  i18nKey,
  values,
  slots,
}: {
  i18nKey: string;
  values?: Record<string, unknown>;
  slots: ReactElement<{ children?: ReactNode }>[];
}) {
  const { i18n } = useTranslation();
  return (
    <>
      {resolveSlots(i18n, i18nKey, values).map((p, i) =>
        'slot' in p && slots[p.slot] ? (
          cloneElement(slots[p.slot], { key: i }, p.text)
        ) : (
          <Fragment key={i}>{p.text}</Fragment>
        ),
      )}
    </>
  );
}
