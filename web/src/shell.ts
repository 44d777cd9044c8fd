// The shell's window-global API as a typed module. The desktop build injects
// `window.__QUOLVA__` before any page script runs; isDesktopShell() tells
// whether it is there.

export type EventRecord<T> = { event: string; id: number; payload: T };
export type EventHandler<T> = (record: EventRecord<T>) => void;
export type Unlisten = () => void;

interface ShellApi {
  core: { invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> };
  event: {
    listen(event: string, handler: EventHandler<unknown>, options?: { target?: string }): Promise<Unlisten>;
    once(event: string, handler: EventHandler<unknown>, options?: { target?: string }): Promise<Unlisten>;
    emit(event: string, payload?: unknown): Promise<void>;
    emitTo(target: string, event: string, payload?: unknown): Promise<void>;
  };
  window: { label: string };
}

declare global {
  interface Window {
    __QUOLVA__?: ShellApi;
  }
}

function api(): ShellApi {
  const shell = window.__QUOLVA__;
  if (!shell) throw new Error('the desktop shell is not available');
  return shell;
}

export function isDesktopShell(): boolean {
  return typeof window !== 'undefined' && window.__QUOLVA__ !== undefined;
}

export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return api().core.invoke(cmd, args) as Promise<T>;
}

export function listen<T>(event: string, handler: EventHandler<T>, options?: { target?: string }): Promise<Unlisten> {
  return api().event.listen(event, handler as EventHandler<unknown>, options);
}

export function once<T>(event: string, handler: EventHandler<T>, options?: { target?: string }): Promise<Unlisten> {
  return api().event.once(event, handler as EventHandler<unknown>, options);
}

export function emit(event: string, payload?: unknown): Promise<void> {
  return api().event.emit(event, payload);
}

export function emitTo(target: string, event: string, payload?: unknown): Promise<void> {
  return api().event.emitTo(target, event, payload);
}

// A window's own event functions: listening for events sent to it.
export interface WindowHandle {
  label: string;
  listen<T>(event: string, handler: EventHandler<T>): Promise<Unlisten>;
  once<T>(event: string, handler: EventHandler<T>): Promise<Unlisten>;
  emit(event: string, payload?: unknown): Promise<void>;
}

export function windowHandle(label: string): WindowHandle {
  return {
    label,
    listen: (event, handler) => listen(event, handler, { target: label }),
    once: (event, handler) => once(event, handler, { target: label }),
    emit: (event, payload) => emitTo(label, event, payload),
  };
}

export function currentWindowLabel(): string {
  return isDesktopShell() ? api().window.label : 'translator';
}
