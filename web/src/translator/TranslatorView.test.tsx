// @vitest-environment happy-dom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { initReactI18next } from 'react-i18next';
import { SWRConfig } from 'swr';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { FakeShell } from '../../tests/support/fakeShell';
import { i18nOptions } from '../i18n/setup';
import { pageFlags } from '../page/pageState';
import { setExternalText } from './externalText';
import { answers, hangs, resetWorld, service } from './testing/fakeTranslator';
import { TranslatorView, type TranslatorViewProps } from './TranslatorView';

vi.mock('../engines/registry', async (original) => (await import('./testing/fakeTranslator')).engineMock(original));
vi.mock('sonner', async () => (await import('./testing/fakeTranslator')).toastMock());

beforeAll(async () => {
  await i18next.use(initReactI18next).init({ ...i18nOptions, lng: 'en' });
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
  return result;
}

// The action buttons are named after their ids, which the database gives anew in every test.
const actionButtons = () => screen.queryAllByTestId(/^action-button-\d+$/);
const actionButton = (name: string) => actionButtons().find((b) => b.textContent === name);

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
    expect(buttons.map((b) => b.textContent)).toEqual(['Translate', 'Polishing', 'Summarize', 'Analyze', 'Explain Code']);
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
    setExternalText('hello world');
    rerender(<View uuid="second" defaultShowSettings={false} onSettingsShow={onSettingsShow} />);
    await vi.waitFor(() => expect(onSettingsShow).toHaveBeenLastCalledWith(false));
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
