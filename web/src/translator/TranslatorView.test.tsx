// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { SWRConfig } from 'swr';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../../tests/support/fakeShell';
import { i18nOptions } from '../i18n/setup';
import { pageFlags } from '../page/pageState';
import { setExternalText } from './externalText';
import { answers, hangs, historyRecords, resetWorld, service } from './testing/fakeTranslator';
import { TranslatorView, type TranslatorViewProps } from './TranslatorView';

vi.mock('../engines/registry', async (original) => (await import('./testing/fakeTranslator')).engineMock(original));
vi.mock('sonner', async () => (await import('./testing/fakeTranslator')).toastMock());

// The DOM here lays nothing out; an 800 px header has room for every action button.
const clientWidth = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'clientWidth');
beforeAll(async () => {
  await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
  Object.defineProperty(HTMLElement.prototype, 'clientWidth', {
    configurable: true,
    get(this: HTMLElement) {
      return this.dataset.translatorHeader !== undefined ? 800 : 0;
    },
  });
});
afterAll(() => {
  if (clientWidth) Object.defineProperty(HTMLElement.prototype, 'clientWidth', clientWidth);
});
afterEach(() => {
  cleanup();
  pageFlags.set('showSettings', false);
});

let shell: FakeShell;
const byId = (id: string) => screen.queryByTestId(id);
const text = (id: string) => byId(id)?.textContent ?? '';

function View(props: Partial<TranslatorViewProps>) {
  return (
    <SWRConfig value={{ provider: () => new Map() }}>
      <MantineProvider>
        <TranslatorView uuid="first" editorRows={10} showSettingsIcon {...props} />
      </MantineProvider>
    </SWRConfig>
  );
}

async function mount(settings: Record<string, unknown> = {}, props: Partial<TranslatorViewProps> = {}) {
  shell = await resetWorld(settings);
  setExternalText('');
  const result = render(<View {...props} />);
  await vi.waitFor(() => expect(actionButton('Translate')?.dataset.selected).toBe('true'));
  await vi.waitFor(() => expect(actionButtons()).toHaveLength(5));
  return result;
}

// The action buttons are named after their ids, which the database gives anew in every test.
const actionButtons = () => screen.queryAllByTestId(/^action-button-\d+$/);
const actionButton = (name: string) => actionButtons().find((b) => b.getAttribute('aria-label') === name);

const editor = () => byId('translator-editor') as HTMLTextAreaElement;

// Types a text, presses Enter and waits for its answer.
async function typeAndPressEnter(value: string) {
  const asked = service.requests.length;
  fireEvent.change(editor(), { target: { value } });
  fireEvent.keyDown(editor(), { key: 'Enter' });
  await vi.waitFor(() => expect(service.requests).toHaveLength(asked + 1));
  await vi.waitFor(() => expect(byId('translator-stop')).toBeNull());
}

describe('translator view', () => {
  it('shows one button per action, the default one selected, and translates the text on Enter', async () => {
    await mount();
    const buttons = actionButtons();
    expect(buttons.map((b) => b.getAttribute('aria-label'))).toEqual(['Translate', 'Polishing', 'Summarize', 'Analyze', 'Explain Code']);
    // Only the selected button shows its name.
    expect(buttons.map((b) => b.textContent)).toEqual(['Translate', '', '', '', '']);
    expect(buttons.filter((b) => b.dataset.selected)).toHaveLength(1);
    expect(editor().getAttribute('rows')).toBe('10');
    await typeAndPressEnter('hello world');
    expect(text('translator-answer')).toBe('Bonjour');
    expect(text('translator-caption')).toBe('Translated');
    expect((byId('translator-source') as HTMLSelectElement).value).toBe('en');
    expect((byId('translator-target') as HTMLSelectElement).value).toBe('fr');
    expect(byId('translator-retry')).not.toBeNull();
    expect(byId('translator-error')).toBeNull();
  });

  it('makes a new line with Shift+Enter instead of submitting', async () => {
    await mount();
    fireEvent.change(editor(), { target: { value: 'hello world' } });
    fireEvent.keyDown(editor(), { key: 'Enter', shiftKey: true });
    await new Promise((r) => setTimeout(r, 30));
    expect(service.requests).toHaveLength(0);
    fireEvent.click(byId('translator-submit')!);
    await vi.waitFor(() => expect(text('translator-answer')).toBe('Bonjour'));
  });

  it('applies the external text when the uuid changes, and focuses the input box', async () => {
    const { rerender } = await mount();
    setExternalText('good night');
    rerender(<View uuid="second" />);
    await vi.waitFor(() => expect(text('translator-answer')).toBe('Bonjour'));
    expect(editor().value).toBe('good night');
    expect(document.activeElement).toBe(editor());
  });

  it('stops a run with Stop and shows the error of a failed one', async () => {
    await mount();
    service.reply = hangs;
    fireEvent.change(editor(), { target: { value: 'hello world' } });
    fireEvent.click(byId('translator-submit')!);
    await vi.waitFor(() => expect(byId('translator-stop')).not.toBeNull());
    expect(text('translator-caption')).toBe('Translating...');
    fireEvent.click(byId('translator-stop')!);
    await vi.waitFor(() => expect(text('translator-caption')).toBe('Stopped'));
    expect(byId('translator-stop')).toBeNull();
    service.reply = (r) => r.onError('The key is invalid');
    fireEvent.click(actionButton('Polishing')!);
    await vi.waitFor(() => expect(text('translator-error')).toBe('The key is invalid'));
    expect(text('translator-caption')).toBe('Error');
    expect(byId('translator-retry')).not.toBeNull();
  });

  it('shows back and forward once a move is possible and follows the keys and mouse buttons', async () => {
    await mount();
    service.reply = (r) => answers(`answer ${r.commandPrompt.split('\n\n').at(-1)}`)(r);
    await typeAndPressEnter('hello world');
    expect(byId('translator-back')).toBeNull();
    await typeAndPressEnter('good night');
    expect((byId('translator-back') as HTMLButtonElement).disabled).toBe(false);
    expect((byId('translator-forward') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(document, { key: '[', ctrlKey: true, shiftKey: true });
    expect(editor().value).toBe('good night');
    fireEvent.keyDown(document, { key: '[', ctrlKey: true });
    await vi.waitFor(() => expect(editor().value).toBe('hello world'));
    expect(text('translator-answer')).toBe('answer hello world');
    fireEvent.mouseUp(document, { button: 4 });
    await vi.waitFor(() => expect(editor().value).toBe('good night'));
    expect(text('translator-answer')).toBe('answer good night');
    expect(service.requests).toHaveLength(2);
  });

  it('translates again into the target picked in the selector', async () => {
    await mount();
    await typeAndPressEnter('hello world');
    fireEvent.change(byId('translator-target')!, { target: { value: 'de' } });
    await vi.waitFor(() => expect(service.requests).toHaveLength(2));
    expect(service.requests[1].commandPrompt).toContain('Please translate to Deutsch');
  });

  it('opens the settings panel while the provider lacks its key, and a new text closes it', async () => {
    const onSettingsShow = vi.fn();
    const { rerender } = await mount({ apiKeys: '' }, { defaultShowSettings: true, onSettingsShow });
    await vi.waitFor(() => expect(onSettingsShow).toHaveBeenLastCalledWith(true));
    expect(text('translator-settings')).toBe('Go back');
    // The panel takes the view's place; the footer stays to go back.
    expect(editor().closest('[hidden]')).not.toBeNull();
    expect(document.activeElement).not.toBe(editor());
    expect(byId('translator-settings')!.closest('[hidden]')).toBeNull();
    setExternalText('hello world');
    rerender(<View uuid="second" defaultShowSettings={false} onSettingsShow={onSettingsShow} />);
    await vi.waitFor(() => expect(onSettingsShow).toHaveBeenLastCalledWith(false));
    expect(editor().closest('[hidden]')).toBeNull();
    expect(document.activeElement).toBe(editor());
    fireEvent.click(byId('translator-settings')!);
    await vi.waitFor(() => expect(onSettingsShow).toHaveBeenLastCalledWith(true));
  });

  it('shows the update button while an update result is kept', async () => {
    shell = await resetWorld();
    shell.commands.get_update_result = () => [true, { version: '2.1.0', currentVersion: '2.0.0', body: null }];
    setExternalText('');
    render(<View />);
    await vi.waitFor(() => expect(screen.queryByText('Update v2.1.0')).not.toBeNull());
    shell.commands.show_updater_window = () => null;
    fireEvent.click(screen.getByText('Update v2.1.0'));
    expect(shell.calls.map((c) => c.cmd)).toContain('show_updater_window');
    act(() => shell.deliver('update-status-changed', null));
    await vi.waitFor(() => expect(screen.queryByText('Update v2.1.0')).toBeNull());
  });
});

describe('translator view controls', () => {
  it('swaps the answer into the box and translates it back', async () => {
    await mount();
    await typeAndPressEnter('hello world');
    service.reply = answers('hello world');
    fireEvent.click(byId('translator-swap')!);
    await vi.waitFor(() => expect(service.requests).toHaveLength(2));
    expect(editor().value).toBe('Bonjour');
    expect((byId('translator-source') as HTMLSelectElement).value).toBe('fr');
    expect((byId('translator-target') as HTMLSelectElement).value).toBe('en');
    expect(service.requests[1].commandPrompt).toContain('Bonjour');
    expect(document.activeElement).toBe(editor());
  });

  it('runs a word lookup for a selected word, and none once the whole text is selected', async () => {
    await mount();
    await typeAndPressEnter('hello world');
    editor().setSelectionRange(6, 11);
    fireEvent.mouseUp(editor());
    await vi.waitFor(() => expect(service.requests).toHaveLength(2));
    expect(service.requests[1].commandPrompt).toContain('world');
    expect(document.querySelector('.tarvik-hit-selected')?.textContent).toBe('world');
    editor().setSelectionRange(0, 11);
    fireEvent.mouseUp(editor());
    await vi.waitFor(() => expect(document.querySelector('.tarvik-hit-selected')).toBeNull());
    // Back to the text without a word: answered from the cache.
    expect(service.requests).toHaveLength(2);
    expect(text('translator-answer')).toBe('Bonjour');
  });

  it('shows its sign: stopped after Stop, fine again after a later run', async () => {
    await mount();
    service.reply = hangs;
    fireEvent.change(editor(), { target: { value: 'hello world' } });
    fireEvent.click(byId('translator-submit')!);
    await vi.waitFor(() => expect(text('translator-sign')).toBe('✍️'));
    fireEvent.click(byId('translator-stop')!);
    await vi.waitFor(() => expect(text('translator-sign')).toBe('⏹️'));
    // The box holds the last run's text, so Submit is hidden; Enter runs it again.
    expect(byId('translator-submit')).toBeNull();
    service.reply = answers('Bonjour');
    fireEvent.keyDown(editor(), { key: 'Enter' });
    await vi.waitFor(() => expect(text('translator-sign')).toBe('👍'));
    expect(text('translator-caption')).toBe('Translated');
  });

  it('inserts the answer with Ctrl+Shift+Enter and tells how it went', async () => {
    await mount();
    const { toast } = await import('sonner');
    fireEvent.keyDown(document, { key: 'Enter', ctrlKey: true, shiftKey: true });
    expect(shell.calls.filter((c) => c.cmd === 'insert_translation_into_previous_input')).toHaveLength(0);
    await typeAndPressEnter('hello world');
    shell.commands.insert_translation_into_previous_input = () => null;
    fireEvent.keyDown(editor(), { key: 'Enter', ctrlKey: true, shiftKey: true });
    await vi.waitFor(() => expect(toast).toHaveBeenLastCalledWith('Inserted into previous input', { icon: '✅', duration: 2000 }));
    shell.commands.insert_translation_into_previous_input = () => Promise.reject('no window to go back to');
    fireEvent.click(byId('translator-insert')!);
    await vi.waitFor(() => expect(toast).toHaveBeenLastCalledWith('Failed to insert into previous input', { icon: '⚠️', duration: 3000 }));
    const inserted = shell.calls.filter((c) => c.cmd === 'insert_translation_into_previous_input').map((c) => c.args.text);
    expect(inserted).toEqual(['Bonjour', 'Bonjour']);
    // Ctrl+Shift+Enter in the box submitted nothing.
    expect(service.requests).toHaveLength(1);
  });

  it('clears the box, the answer and the state with Clear input', async () => {
    await mount();
    await typeAndPressEnter('hello world');
    fireEvent.click(byId('translator-clear')!);
    await vi.waitFor(() => expect(byId('translator-answer')).toBeNull());
    expect(editor().value).toBe('');
    expect(document.activeElement).toBe(editor());
  });

  it('translates a word of the answer picked from the dictionary card, with the translate action', async () => {
    await mount();
    fireEvent.click(actionButton('Summarize')!);
    service.reply = answers('summary of the text');
    await typeAndPressEnter('a long text to summarise');
    const word = document.querySelector('[data-word-link="summary"]') as HTMLElement;
    service.reply = answers('résumé');
    fireEvent.click(word);
    await vi.waitFor(() => expect(service.requests).toHaveLength(2));
    expect(editor().value).toBe('summary');
    expect(actionButton('Translate')?.dataset.selected).toBe('true');
    await vi.waitFor(() => expect(text('translator-answer')).toBe('résumé'));
  });

  it('keeps the token count of the box with the history record', async () => {
    await mount();
    fireEvent.change(editor(), { target: { value: 'hello world' } });
    await vi.waitFor(() => expect(text('translator-token-count')).toBe('2 tokens'), { timeout: 5000 });
    fireEvent.keyDown(editor(), { key: 'Enter' });
    await vi.waitFor(async () => expect((await historyRecords()).map((r) => r.tokenCount)).toEqual([2]));
    expect(byId('translator-token-count')).toBeNull();
  });
});
