// The geometry of the OCR picker's selection. Points are viewport
// coordinates in CSS pixels; the capture is in image pixels, and the window
// covers the screen, so the scale is the image's width over the screen's.

export interface Point {
  x: number;
  y: number;
}

export interface CutRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

// The part of the capture between the two points, whichever way the drag
// went; null when it has no area.
export function cutRect(start: Point, end: Point, imageWidth: number, screenWidth: number): CutRect | null {
  const scale = imageWidth / screenWidth;
  const left = Math.floor(Math.min(start.x, end.x) * scale);
  const top = Math.floor(Math.min(start.y, end.y) * scale);
  const right = Math.floor(Math.max(start.x, end.x) * scale);
  const bottom = Math.floor(Math.max(start.y, end.y) * scale);
  const width = right - left;
  const height = bottom - top;
  if (width <= 0 || height <= 0) return null;
  return { left, top, width, height };
}

// The dragged rectangle as a fixed box: from the smaller to the larger point,
// its right and bottom edges measured from the screen's.
export function selectionBox(start: Point, current: Point, screenWidth: number, screenHeight: number) {
  return {
    left: Math.min(start.x, current.x),
    top: Math.min(start.y, current.y),
    right: screenWidth - Math.max(start.x, current.x),
    bottom: screenHeight - Math.max(start.y, current.y),
  };
}
