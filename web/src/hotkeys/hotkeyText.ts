// The text form of a hotkey setting: key names joined by "+" in the order
// the keys were first pressed, the form the global-shortcut registration and
// the tray's accelerators read. The empty text means no hotkey.

const modifierNames: Record<string, string> = {
  ControlLeft: 'ctrl',
  ControlRight: 'ctrl',
  ShiftLeft: 'shift',
  ShiftRight: 'shift',
  AltLeft: 'alt',
  AltRight: 'alt',
  MetaLeft: 'meta',
  MetaRight: 'meta',
  OSLeft: 'meta',
  OSRight: 'meta',
};

// The name of the key of a press, from its physical code: "KeyK" is "k",
// "Digit1" "1", "ArrowUp" "up", "F5" "f5".
export function keyName(code: string): string {
  return modifierNames[code] ?? code.toLowerCase().replace(/key|digit|numpad|arrow/, '');
}

export function hotkeyText(names: readonly string[]): string {
  return names.map((n) => (n === 'meta' ? 'CommandOrControl' : n)).join('+');
}

// The keys a stored value shows: "-" reads as "+", blanks are dropped.
export function hotkeyKeys(value: string | undefined): string[] {
  return (value ?? '')
    .replaceAll('-', '+')
    .split('+')
    .map((k) => k.trim())
    .filter((k) => k !== '');
}
