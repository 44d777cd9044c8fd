// The icon of an action by its icon-set name. The built-in actions' icons are
// at hand at once; any other name loads the whole icon set the first time it
// is shown, so the page's first script does not carry it.

import { useEffect, useState, type ComponentType } from 'react';
import MdCode from 'md-icon:MdCode';
import MdOutlineAnalytics from 'md-icon:MdOutlineAnalytics';
import MdOutlineGTranslate from 'md-icon:MdOutlineGTranslate';
import MdOutlineSummarize from 'md-icon:MdOutlineSummarize';
import MdPalette from 'md-icon:MdPalette';

type Icon = ComponentType<{ size?: number | string }>;

const builtIn: Record<string, Icon> = { MdOutlineGTranslate, MdPalette, MdOutlineSummarize, MdOutlineAnalytics, MdCode };

let fullSet: Promise<Record<string, Icon>> | undefined;
const loadFullSet = () => (fullSet ??= import('react-icons/md') as unknown as Promise<Record<string, Icon>>);

export function NamedIcon({ name, size = 16 }: { name?: string; size?: number | string }) {
  const [loaded, setLoaded] = useState<Icon | undefined>();
  const known = name ? builtIn[name] : undefined;
  useEffect(() => {
    if (!name || known) return;
    let live = true;
    loadFullSet()
      .then((set) => live && setLoaded(() => set[name]))
      .catch((e: unknown) => console.error('loading the icons failed:', e));
    return () => {
      live = false;
    };
  }, [name, known]);
  const Shown = known ?? loaded;
  return Shown ? <Shown size={size} /> : <span style={{ display: 'inline-block', width: size, height: size }} />;
}
