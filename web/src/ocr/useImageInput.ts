// The image input of a mounted translator view: one ImageInput for the
// view's translation state, fed by the shell's drag-and-drop event of the
// window while the view is mounted.

import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { currentWindow, fs, isDesktopShell } from '../shell';
import { ImageInput, type ImageInputServices, type ImageInputSnapshot, type RecognisedTextTarget } from './imageInput';
import { recognizeImage } from './recognizeImage';

const desktopServices: ImageInputServices = {
  sizeOfDropped: async (path) => (await fs().stat(path)).size,
  readDropped: (path) => fs().readFile(path),
  recognize: recognizeImage,
};

export function useImageInput(
  target: RecognisedTextTarget,
  services = desktopServices,
): { input: ImageInput; snapshot: ImageInputSnapshot } {
  // The view may hand a new target on every render; the latest one is used.
  const latest = useRef(target);
  useEffect(() => {
    latest.current = target;
  });
  const [input] = useState(
    () =>
      new ImageInput(
        {
          beginRecognition: () => latest.current.beginRecognition(),
          submitRecognisedText: (text) => latest.current.submitRecognisedText(text),
        },
        services,
      ),
  );
  useEffect(() => {
    if (!isDesktopShell()) return;
    const unlisten = currentWindow()
      .onDragDrop(({ payload }) => void input.dropPaths(payload.paths))
      .catch((e: unknown) => {
        console.error('listening for dropped files failed:', e);
        return undefined;
      });
    return () => void unlisten.then((stop) => stop?.());
  }, [input]);
  const snapshot = useSyncExternalStore(input.subscribe, input.getSnapshot);
  return { input, snapshot };
}
