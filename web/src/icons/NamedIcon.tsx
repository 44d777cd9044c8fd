// The icon of an action by its icon-set name. The built-in actions' icons and
// the default of a new action are at hand at once; any other name loads the
// whole icon set the first time it is shown, so the page's first script does
// not carry it. A name the set lacks is drawn as a question mark in a circle.

import { useEffect, useState } from 'react';
import MdCode from 'md-icon:MdCode';
import MdOutlineAnalytics from 'md-icon:MdOutlineAnalytics';
import MdOutlineGTranslate from 'md-icon:MdOutlineGTranslate';
import MdOutlineSummarize from 'md-icon:MdOutlineSummarize';
import MdHelpOutline from 'md-icon:MdHelpOutline';
import MdMusicVideo from 'md-icon:MdMusicVideo';
import MdPalette from 'md-icon:MdPalette';
import { loadIconSet, type Icon } from './iconSet';

const atHand: Record<string, Icon> = {
  MdOutlineGTranslate,
  MdPalette,
  MdOutlineSummarize,
  MdOutlineAnalytics,
  MdCode,
  MdMusicVideo,
};

export function NamedIcon({ name, size = 16 }: { name?: string; size?: number | string }) {
  const [loaded, setLoaded] = useState<{ name: string; icon: Icon | undefined }>();
  const known = name ? atHand[name] : undefined;
  useEffect(() => {
    if (!name || known) return;
    let live = true;
    loadIconSet()
      .then((set) => live && setLoaded({ name, icon: Object.hasOwn(set, name) ? set[name] : undefined }))
      .catch((e: unknown) => console.error('loading the icons failed:', e));
    return () => {
      live = false;
    };
  }, [name, known]);
  const Shown = known ?? (loaded && loaded.name === name ? (loaded.icon ?? MdHelpOutline) : undefined);
  return Shown ? <Shown size={size} /> : <span style={{ display: 'inline-block', width: size, height: size }} />;
}
