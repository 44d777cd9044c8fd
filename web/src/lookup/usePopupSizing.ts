// Keeps the lookup popup as large as its panel: every size change of the
// panel resizes the window and, when the result grows towards the bottom of
// the monitor, lifts it (popupPlacement.ts). A failing step leaves the window
// as it is.

import { type RefObject, useEffect } from 'react';
import { currentWindow, isDesktopShell, logicalSize, physicalPosition } from '../shell';
import { raisedTop } from './popupPlacement';

async function fitWindow(width: number, height: number) {
  const win = currentWindow();
  await win.setSize(logicalSize(Math.ceil(width), Math.ceil(height)));
  const [monitor, position, scale] = await Promise.all([win.currentMonitor(), win.outerPosition(), win.scaleFactor()]);
  if (!monitor) return;
  const top = raisedTop(
    { top: monitor.position.y, height: monitor.size.height },
    position.y,
    Math.ceil(height * scale),
  );
  if (top !== null) await win.setPosition(physicalPosition(position.x, Math.round(top)));
}

export function usePopupSizing(panel: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const element = panel.current;
    if (!element || !isDesktopShell()) return;
    const observer = new ResizeObserver(() => {
      void fitWindow(element.scrollWidth, element.scrollHeight).catch(() => undefined);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [panel]);
}
