// Window sizes and positions kept in local storage (shared by all windows)
// under the window label followed by "_position" or "_size", in physical
// pixels as the shell's move and resize events report them.

export interface StoredPosition {
  x: number;
  y: number;
}

export interface StoredSize {
  width: number;
  height: number;
}

export const MIN_RESTORED_WIDTH = 600;
export const MIN_RESTORED_HEIGHT = 800;

export const geometryKeys = (label: string | undefined) => {
  const name = label || 'main';
  return { position: `${name}_position`, size: `${name}_size` };
};

export function readRecord<T>(storage: Storage, key: string): T | undefined {
  const text = storage.getItem(key);
  return text === null ? undefined : (JSON.parse(text) as T);
}

// A position with a negative coordinate would put the window off screen.
export const positionToRestore = (p: StoredPosition | undefined): StoredPosition | 'centre' =>
  p === undefined || p.x < 0 || p.y < 0 ? 'centre' : p;

// A stored size is raised to the floors; the height's floor is the larger one.
export const sizeToRestore = (s: StoredSize): StoredSize => ({
  width: Math.max(s.width, MIN_RESTORED_WIDTH),
  height: Math.max(s.height, MIN_RESTORED_HEIGHT),
});
