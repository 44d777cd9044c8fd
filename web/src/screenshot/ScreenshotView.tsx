// The OCR region picker: captures the monitor under its window, shows the
// capture over the whole window and cuts out the rectangle that the user
// drags over it. Any other button cancels; every path ends with the window
// closed, except a capture that could not be made or shown.

import { useEffect, useRef, useState, type MouseEvent } from 'react';
import { trackEvent } from '../analytics/trackEvent';
import { commands } from '../bindings';
import { appCacheDir, convertFileSrc, currentWindow, joinPath } from '../shell';
import { cutRect, selectionBox, type Point } from './selection';

async function capture(): Promise<string | null> {
  const monitor = await currentWindow().currentMonitor();
  if (!monitor) {
    console.log('screenshot window: no current monitor');
    return null;
  }
  await commands.screenshot(monitor.position.x, monitor.position.y);
  return convertFileSrc(await joinPath(await appCacheDir(), 'ocr_images', 'fullscreen.png'));
}

const closeWindow = () => void currentWindow().close();

export function ScreenshotView() {
  const [src, setSrc] = useState('');
  const [selecting, setSelecting] = useState(false);
  const [shown, setShown] = useState(false);
  const [start, setStart] = useState<Point>({ x: 0, y: 0 });
  const [current, setCurrent] = useState<Point>({ x: 0, y: 0 });
  const image = useRef<HTMLImageElement>(null);

  useEffect(() => {
    trackEvent('screen_view', { name: 'Screenshot' });
    void capture().then((address) => address && setSrc(address));
  }, []);

  const loaded = async () => {
    if (!src || !image.current?.complete) return;
    const win = currentWindow();
    await win.show();
    await win.setFocus();
    await win.setResizable(false);
  };

  const down = (e: MouseEvent) => {
    if (e.buttons !== 1) return closeWindow();
    setStart({ x: e.clientX, y: e.clientY });
    setCurrent({ x: e.clientX, y: e.clientY });
    setSelecting(true);
  };

  const move = (e: MouseEvent) => {
    if (!selecting) return;
    setShown(true);
    setCurrent({ x: e.clientX, y: e.clientY });
  };

  const up = async (e: MouseEvent) => {
    // Only the end of a drag cuts: the release of a button that cancelled does not.
    if (!selecting) return;
    setSelecting(false);
    setShown(false);
    if (!image.current) return closeWindow();
    const rect = cutRect(start, { x: e.clientX, y: e.clientY }, image.current.naturalWidth, window.screen.width);
    if (!rect) return closeWindow();
    try {
      await commands.cutImage(rect.left, rect.top, rect.width, rect.height);
      await commands.finishOcr();
    } catch (err) {
      console.log('OCR failed:', err);
    } finally {
      closeWindow();
    }
  };

  const box = selectionBox(start, current, window.screen.width, window.screen.height);
  return (
    <>
      {src ? (
        <img
          ref={image}
          src={src}
          alt=""
          draggable={false}
          onLoad={() => void loaded()}
          onError={() => console.log('screenshot window: failed to load the captured image')}
          style={{ position: 'fixed', top: 0, left: 0, width: '100%', height: '100%', userSelect: 'none' }}
        />
      ) : null}
      <div
        data-ocr-layer=""
        onMouseDown={down}
        onMouseMove={move}
        onMouseUp={(e) => void up(e)}
        onContextMenu={(e) => e.preventDefault()}
        style={{ position: 'fixed', inset: 0, cursor: 'crosshair' }}
      />
      {shown ? (
        <div
          data-ocr-selection=""
          style={{ position: 'fixed', ...box, border: '1px solid #2080f0', background: '#2080f020', pointerEvents: 'none' }}
        />
      ) : null}
    </>
  );
}
