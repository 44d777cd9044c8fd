// What a hotkey chord is made of: key names joined by "+", as the
// global-shortcut plug-in reads them. A chord of modifiers alone names no key
// to press and cannot be bound.

const modifierNames = new Set([
  'OPTION',
  'ALT',
  'CONTROL',
  'CTRL',
  'COMMAND',
  'CMD',
  'SUPER',
  'SHIFT',
  'COMMANDORCONTROL',
  'COMMANDORCTRL',
  'CMDORCTRL',
  'CMDORCONTROL',
]);

// Case and the blanks around each part do not matter.
export function isModifiersOnly(chord: string): boolean {
  return chord.split('+').every((part) => modifierNames.has(part.trim().toUpperCase()));
}
