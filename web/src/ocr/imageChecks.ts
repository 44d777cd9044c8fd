// What an image must pass before it is recognised: one file at a time, an
// image by its type (a picked file) or by its name (a dropped path), and at
// most 1 MB. Each check answers the alert to show, or nothing.

export const MAX_IMAGE_BYTES = 1_048_576;

export const ONE_FILE_ALERT = 'Only one file can be uploaded at a time.';
export const FILE_TYPE_ALERT = 'invalid file type';
export const FILE_SIZE_ALERT = 'File size must be less than 1MB';

const imageExtensions = new Set(['jpg', 'jpeg', 'png', 'gif']);

export function checkFileCount(count: number): string | undefined {
  return count === 1 ? undefined : ONE_FILE_ALERT;
}

export function checkPickedType(mimeType: string): string | undefined {
  return mimeType.startsWith('image/') ? undefined : FILE_TYPE_ALERT;
}

// The extension is what follows the last dot of the path, in lower case.
export function checkDroppedName(path: string): string | undefined {
  const dot = path.lastIndexOf('.');
  const extension = dot < 0 ? '' : path.slice(dot + 1).toLowerCase();
  return imageExtensions.has(extension) ? undefined : FILE_TYPE_ALERT;
}

export function checkSize(bytes: number): string | undefined {
  return bytes > MAX_IMAGE_BYTES ? FILE_SIZE_ALERT : undefined;
}
