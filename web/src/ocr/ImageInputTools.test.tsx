// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../tests/support/fakeShell';
import { i18nOptions } from '../i18n/setup';
import type { ImageInputServices } from './imageInput';
import { ImageInputTools } from './ImageInputTools';

let shell: FakeShell;
let texts: string[];
const services: ImageInputServices = {
  sizeOfDropped: async () => 100,
  readDropped: async () => new Uint8Array(100),
  recognize: async (image) => `read ${image.size} bytes`,
};
const seam = {
  beginRecognition: () => {},
  submitRecognisedText: async (text: string) => void texts.push(text),
};

function View() {
  return (
    <MantineProvider>
      <div data-testid="input-area" data-translator-input-area="" style={{ position: 'relative' }}>
        <textarea data-testid="editor" />
        <ImageInputTools seam={seam} services={services} />
      </div>
    </MantineProvider>
  );
}

const byId = (id: string) => screen.queryByTestId(id);

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
});
beforeEach(async () => {
  texts = [];
  shell = installFakeShell(window as unknown as Record<string, unknown>, { label: 'translator' });
  render(<View />);
  await vi.waitFor(() => expect(shell.listenerCount('window:drag-drop')).toBe(1));
});
afterEach(cleanup);

describe('image input in the view', () => {
  it('shows the alert of a refused drop until it is closed', async () => {
    act(() => shell.emitWindowEvent('window:drag-drop', { paths: ['/tmp/a.png', '/tmp/b.png'] }));
    await vi.waitFor(() => expect(byId('image-alert')?.textContent).toBe('Only one file can be uploaded at a time.'));
    fireEvent.click(byId('image-alert-close')!);
    await vi.waitFor(() => expect(byId('image-alert')).toBeNull());
  });

  it('hands the text of a dropped image over and shows "OCR Success"', async () => {
    act(() => shell.emitWindowEvent('window:drag-drop', { paths: ['/tmp/shot.png'] }));
    await vi.waitFor(() => expect(texts).toEqual(['read 100 bytes']));
    expect(byId('ocr-status')?.textContent).toBe('OCR Success');
  });

  it('recognises the image picked with the upload button', async () => {
    const button = screen.getByLabelText('Upload an image for OCR translation');
    expect(button).toBe(byId('upload-image'));
    const file = new File(['12345'], 'shot.png', { type: 'image/png' });
    fireEvent.change(document.querySelector('input[type=file]')!, { target: { files: [file] } });
    await vi.waitFor(() => expect(texts).toEqual(['read 5 bytes']));
  });

  it('shows " Drop file below " while files are dragged over the input area', () => {
    const area = byId('input-area')!;
    const files = { dataTransfer: { types: ['Files'] } };
    fireEvent.dragEnter(byId('editor')!, files);
    expect(byId('image-drop-caption')?.textContent).toBe(' Drop file below ');
    fireEvent.dragEnter(byId('image-drop-caption')!, files);
    fireEvent.dragLeave(byId('editor')!, files);
    expect(byId('image-drop-caption')).not.toBeNull();
    fireEvent.dragLeave(area, files);
    expect(byId('image-drop-caption')).toBeNull();
    fireEvent.dragEnter(area, { dataTransfer: { types: ['text/plain'] } });
    expect(byId('image-drop-caption')).toBeNull();
  });
});
