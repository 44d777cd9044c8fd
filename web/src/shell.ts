// The shell's window-global API as a typed module. The desktop build injects
// `window.__QUOLVA__` before any page script runs; isDesktopShell() tells
// whether it is there.

export type EventRecord<T> = { event: string; id: number; payload: T };
export type EventHandler<T> = (record: EventRecord<T>) => void;
export type Unlisten = () => void;

export interface PhysicalPosition {
  type: 'Physical';
  x: number;
  y: number;
}

export interface PhysicalSize {
  type: 'Physical';
  width: number;
  height: number;
}

export interface LogicalSize {
  type: 'Logical';
  width: number;
  height: number;
}

export type ResizeDirection = 'North' | 'South' | 'East' | 'West';

type WindowListener<T> = (handler: EventHandler<T>) => Promise<Unlisten>;

export interface Monitor {
  name: string | null;
  size: PhysicalSize;
  position: PhysicalPosition;
  scaleFactor: number;
}

// The page's own window (app/api/window.js); every call acts on it alone.
export interface CurrentWindow {
  label: string;
  setPosition(position: PhysicalPosition): Promise<void>;
  setSize(size: PhysicalSize | LogicalSize): Promise<void>;
  outerPosition(): Promise<PhysicalPosition>;
  scaleFactor(): Promise<number>;
  startResizeDragging(direction: ResizeDirection): Promise<void>;
  center(): Promise<void>;
  show(): Promise<void>;
  hide(): Promise<void>;
  close(): Promise<void>;
  isVisible(): Promise<boolean>;
  setFocus(): Promise<void>;
  setResizable(resizable: boolean): Promise<void>;
  startDragging(): Promise<void>;
  unminimize(): Promise<void>;
  currentMonitor(): Promise<Monitor | null>;
  onMoved: WindowListener<PhysicalPosition>;
  onResized: WindowListener<PhysicalSize>;
  // Payload true when the window gained the focus, false when it lost it.
  onFocusChanged: WindowListener<boolean>;
  // Files dropped onto the window from another program, readable through fs().
  onDragDrop: WindowListener<{ paths: string[] }>;
}

type BaseDirectory = 'AppConfig' | 'Desktop';

// The files a page may touch (app/api/fs.js), by paths relative to a base
// folder, or absolute (a file just dropped onto the window).
interface FsApi {
  writeTextFile(path: string, text: string, options: { baseDir: BaseDirectory }): Promise<void>;
  rename(from: string, to: string, options: { baseDir: BaseDirectory }): Promise<void>;
  readFile(path: string): Promise<Uint8Array<ArrayBuffer>>;
  stat(path: string): Promise<{ isFile: boolean; isDirectory: boolean; size: number }>;
}

// A fetch through the native HTTP client (app/api/http.js), for addresses in
// the HTTP scope; aborting its signal rejects with Error("Request cancelled").
export interface HttpProxyOption {
  url: string;
  noProxy?: string;
  basicAuth?: { username: string; password: string };
}

export interface HttpFetchInit extends Omit<RequestInit, 'body'> {
  body?: BodyInit | null;
  // Absent: the proxy variables of the environment decide.
  proxy?: { all?: HttpProxyOption; http?: HttpProxyOption; https?: HttpProxyOption };
  connectTimeout?: number;
  maxRedirections?: number;
}

// Desktop-wide hotkeys (app/api/global-shortcut.js): a chord is key names
// joined by "+"; the handler hears every press of it.
export interface GlobalShortcutApi {
  register(shortcuts: string | string[], handler: (press: GlobalShortcutPress) => void): Promise<null>;
  unregister(shortcuts: string | string[]): Promise<null>;
  isRegistered(shortcut: string): Promise<boolean>;
}

export interface GlobalShortcutPress {
  id: number;
  shortcut: string;
  state: 'Pressed';
}

// What a download of an update reports (app/api/updater.js).
export type UpdateDownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

export interface AvailableUpdate {
  version: string;
  currentVersion: string;
  body: string | null;
  date: string | null;
  // Rejects with the reason when nothing was installed (a failed download, a
  // signature that does not verify, a refused installation).
  downloadAndInstall(onEvent?: (event: UpdateDownloadEvent) => void): Promise<void>;
}

interface ShellApi {
  core: {
    invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
    convertFileSrc(path: string): string;
  };
  path: { appCacheDir(): Promise<string>; join(...paths: string[]): Promise<string> };
  updater: { check(): Promise<AvailableUpdate | null> };
  process: { relaunch(): Promise<void> };
  event: {
    listen(event: string, handler: EventHandler<unknown>, options?: { target?: string }): Promise<Unlisten>;
    once(event: string, handler: EventHandler<unknown>, options?: { target?: string }): Promise<Unlisten>;
    emit(event: string, payload?: unknown): Promise<void>;
    emitTo(target: string, event: string, payload?: unknown): Promise<void>;
  };
  window: {
    label: string;
    getCurrent(): CurrentWindow;
    PhysicalPosition: new (x: number, y: number) => PhysicalPosition;
    PhysicalSize: new (width: number, height: number) => PhysicalSize;
    LogicalSize: new (width: number, height: number) => LogicalSize;
  };
  fs: FsApi;
  globalShortcut: GlobalShortcutApi;
  http: { fetch(url: string, init?: HttpFetchInit): Promise<Response> };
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

export function currentWindow(): CurrentWindow {
  return api().window.getCurrent();
}

export function physicalPosition(x: number, y: number): PhysicalPosition {
  return new (api().window.PhysicalPosition)(x, y);
}

export function physicalSize(width: number, height: number): PhysicalSize {
  return new (api().window.PhysicalSize)(width, height);
}

export function logicalSize(width: number, height: number): LogicalSize {
  return new (api().window.LogicalSize)(width, height);
}

export function fs(): FsApi {
  return api().fs;
}

export function globalShortcut(): GlobalShortcutApi {
  return api().globalShortcut;
}

// Opens an http(s) or mailto address with the desktop's default application.
export function openExternal(address: string): Promise<void> {
  return invoke('plugin:shell|open', { path: address });
}

export function httpFetch(url: string, init?: HttpFetchInit): Promise<Response> {
  return api().http.fetch(url, init);
}

// Lets go of a response whose body is not wanted, so that the native side
// ends the request and its connection now; a body that already failed holds
// nothing.
export async function discardBody(response: Response): Promise<void> {
  await response.body?.cancel().catch(() => undefined);
}

// The update the release feed offers, or null when this is the latest version.
export function checkForUpdate(): Promise<AvailableUpdate | null> {
  return api().updater.check();
}

// Ends the program and starts it again.
export function relaunch(): Promise<void> {
  return api().process.relaunch();
}

export function appCacheDir(): Promise<string> {
  return api().path.appCacheDir();
}

export function joinPath(...paths: string[]): Promise<string> {
  return api().path.join(...paths);
}

// The address of a local file under the asset:// scheme.
export function convertFileSrc(path: string): string {
  return api().core.convertFileSrc(path);
}
