// Where a growing lookup popup goes: once its bottom would pass five sixths
// of the monitor, it jumps above its old top edge, but never higher than one
// sixth of the monitor. All values are physical pixels.

export interface MonitorBand {
  top: number;
  height: number;
}

// The new top of the window, or null when it stays where it is.
export function raisedTop(monitor: MonitorBand, windowTop: number, contentHeight: number): number | null {
  if (windowTop + contentHeight <= monitor.top + (monitor.height * 5) / 6) return null;
  return Math.max(monitor.top + monitor.height / 6, windowTop - contentHeight);
}
