// A stand-in for the desktop shell's page API (window.__QUOLVA__), for unit
// tests in Node and for page tests in Chromium. The function is self-contained
// (no imports, no outer variables) so that a page test can hand its source to
// the browser as an init script.

export interface FakeShellOptions {
  label: string;
  // The text get_config_content answers; fs writes and renames change it.
  config?: string;
  alwaysOnTop?: boolean;
  // What the window's currentMonitor() answers; a default monitor when absent.
  monitor?: { position: { x: number; y: number }; size: { width: number; height: number } } | null;
  // Images served for local paths through convertFileSrc(), by path: plain
  // pictures of the given size in image pixels.
  images?: Record<string, { width: number; height: number }>;
  // What get_update_result answers; [false, null] (no check finished) when absent.
  updateResult?: [boolean, unknown];
}

export interface FakeShell {
  calls: { cmd: string; args: Record<string, unknown> }[];
  files: Record<string, string>;
  // Handlers by command; a handler's answer (or its rejection) is the call's.
  commands: Record<string, (args: Record<string, unknown>) => unknown>;
  deliver(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  windowCalls: { op: string; args: unknown[] }[];
  emitWindowEvent(event: 'window:moved' | 'window:resized' | 'window:focus' | 'window:drag-drop', payload: unknown): void;
  // The chords the page holds, as it registered them, and a press of one.
  hotkeys(): string[];
  pressHotkey(chord: string): void;
  // What isVisible() answers; show() and hide() change it.
  visible: boolean;
  // Hands an event to the handler of the update download that runs now.
  updateEvent(event: unknown): void;
}

export function installFakeShell(target: Record<string, unknown>, options: FakeShellOptions): FakeShell {
  type Handler = (record: { event: string; id: number; payload: unknown }) => void;
  const listeners = new Map<number, { event: string; target?: string; handler: Handler }>();
  let nextId = 1;
  const calls: FakeShell['calls'] = [];
  const windowCalls: FakeShell['windowCalls'] = [];
  const files: Record<string, string> = { 'config.json': options.config ?? '{}' };

  const deliver = (event: string, payload: unknown, windowTarget?: string) => {
    for (const [id, l] of [...listeners]) {
      if (l.event !== event) continue;
      if (windowTarget !== undefined && l.target !== windowTarget) continue;
      l.handler({ event, id, payload });
    }
  };

  const commands: FakeShell['commands'] = {
    get_config_content: () => files['config.json'] ?? '{}',
    get_translator_window_always_on_top: () => options.alwaysOnTop ?? false,
    recover_webview_visibility: () => null,
    log_perf_line: () => null,
    'plugin:shell|open': () => null,
    get_update_result: () => options.updateResult ?? [false, null],
    screenshot: () => null,
    cut_image: () => null,
    finish_ocr: () => null,
    'plugin:http|fetch': () => 'answered',
    'plugin:analytics|track_event': () => null,
    'plugin:event|emit': (args) => {
      deliver(args.event as string, args.payload);
      return null;
    },
  };

  const invoke = async (cmd: string, args: Record<string, unknown> = {}) => {
    calls.push({ cmd, args });
    const handler = commands[cmd];
    if (!handler) throw new Error(`Command ${cmd} not found`);
    return handler(args);
  };

  const listen = async (event: string, handler: Handler, opts: { target?: string } = {}) => {
    const id = nextId++;
    await invoke('plugin:event|listen', { event });
    listeners.set(id, { event, target: opts.target, handler });
    return () => void listeners.delete(id);
  };
  commands['plugin:event|listen'] = () => null;

  const once = async (event: string, handler: Handler, opts: { target?: string } = {}) => {
    const unlisten = await listen(
      event,
      (record) => {
        unlisten();
        handler(record);
      },
      opts,
    );
    return unlisten;
  };

  class PhysicalPosition {
    type = 'Physical';
    constructor(
      public x: number,
      public y: number,
    ) {}
  }
  class PhysicalSize {
    type = 'Physical';
    constructor(
      public width: number,
      public height: number,
    ) {}
  }

  const op =
    (name: string, effect?: () => void) =>
    async (...args: unknown[]) => {
      windowCalls.push({ op: name, args });
      effect?.();
    };
  const state = { visible: false, onUpdateEvent: undefined as ((event: unknown) => void) | undefined };
  const monitor =
    options.monitor === undefined
      ? { position: { x: 0, y: 0 }, size: { width: 1280, height: 720 } }
      : options.monitor;
  const current = {
    label: options.label,
    setPosition: op('setPosition'),
    setSize: op('setSize'),
    center: op('center'),
    show: op('show', () => (state.visible = true)),
    hide: op('hide', () => (state.visible = false)),
    close: op('close'),
    isVisible: async () => state.visible,
    setFocus: op('setFocus'),
    setResizable: op('setResizable'),
    startDragging: op('startDragging'),
    unminimize: op('unminimize'),
    currentMonitor: async () =>
      monitor && { name: 'fake', scaleFactor: 1, position: new PhysicalPosition(monitor.position.x, monitor.position.y),
        size: new PhysicalSize(monitor.size.width, monitor.size.height) },
    onMoved: (handler: Handler) => listen('window:moved', handler, { target: options.label }),
    onResized: (handler: Handler) => listen('window:resized', handler, { target: options.label }),
    onFocusChanged: (handler: Handler) => listen('window:focus', handler, { target: options.label }),
    onDragDrop: (handler: Handler) => listen('window:drag-drop', handler, { target: options.label }),
  };

  const fsCall = (cmd: string, args: Record<string, unknown>, apply: () => void) =>
    invoke(cmd, args).then((answer) => {
      apply();
      return answer;
    });
  commands['plugin:fs|write_text_file'] = () => null;
  commands['plugin:fs|rename'] = (args) => {
    if (!(String(args.oldPath) in files)) throw `failed to rename: ${String(args.oldPath)} does not exist`;
    return null;
  };

  // The global-shortcut plug-in, comparing chords as the page wrote them. A
  // test makes it refuse by replacing its command in `commands`.
  const hotkeys = new Map<string, (press: unknown) => void>();
  const channels = new Map<number, (press: unknown) => void>();
  let nextChannel = 1;
  commands['plugin:global-shortcut|register'] = (args) => {
    for (const chord of args.shortcuts as string[]) {
      if (hotkeys.has(chord)) throw `the hotkey "${chord}" is already registered`;
      hotkeys.set(chord, channels.get(args.handler as number)!);
    }
    return null;
  };
  commands['plugin:global-shortcut|unregister'] = (args) => {
    for (const chord of args.shortcuts as string[]) hotkeys.delete(chord);
    return null;
  };
  commands['plugin:global-shortcut|is_registered'] = (args) => hotkeys.has(args.shortcut as string);
  const list = (shortcuts: string | string[]) => (Array.isArray(shortcuts) ? shortcuts : [shortcuts]);
  const globalShortcut = {
    register: async (shortcuts: string | string[], handler: (press: unknown) => void) => {
      const channel = nextChannel++;
      channels.set(channel, handler);
      return invoke('plugin:global-shortcut|register', { shortcuts: list(shortcuts), handler: channel });
    },
    unregister: (shortcuts: string | string[]) => invoke('plugin:global-shortcut|unregister', { shortcuts: list(shortcuts) }),
    isRegistered: (shortcut: string) => invoke('plugin:global-shortcut|is_registered', { shortcut }),
  };


  // Plain pictures for the local paths that the options name.
  const imageUrl = (path: string) => {
    const size = options.images?.[path];
    if (!size) return 'asset://localhost/' + encodeURIComponent(path);
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    return canvas.toDataURL('image/png');
  };
  commands['plugin:path|resolve_directory'] = (args) => (args.directory === 'AppCache' ? '/cache/app' : null);
  commands['plugin:path|join'] = (args) => (args.paths as string[]).join('/');
  commands['plugin:updater|check'] = () => null;
  commands['plugin:updater|download_and_install'] = () => null;
  commands['plugin:process|restart'] = () => null;

  target.__QUOLVA__ = {
    globalShortcut,
    core: { invoke, convertFileSrc: imageUrl },
    path: {
      appCacheDir: () => invoke('plugin:path|resolve_directory', { directory: 'AppCache' }),
      join: (...paths: string[]) => invoke('plugin:path|join', { paths }),
    },
    updater: {
      check: async () => {
        const found = (await invoke('plugin:updater|check')) as Record<string, unknown> | null;
        if (!found) return null;
        return {
          ...found,
          downloadAndInstall: async (onEvent?: (event: unknown) => void) => {
            state.onUpdateEvent = onEvent;
            try {
              await invoke('plugin:updater|download_and_install', { rid: found.rid });
            } finally {
              state.onUpdateEvent = undefined;
            }
          },
        };
      },
    },
    process: { relaunch: () => invoke('plugin:process|restart') },
    event: {
      listen,
      once,
      emit: (event: string, payload?: unknown) => invoke('plugin:event|emit', { event, payload: payload ?? null }),
      emitTo: (to: string, event: string, payload?: unknown) => {
        deliver(event, payload, to);
        return Promise.resolve();
      },
    },
    window: { label: options.label, getCurrent: () => current, PhysicalPosition, PhysicalSize },
    http: {
      fetch: async (url: string, init: Record<string, unknown> = {}) =>
        new Response(String(await invoke('plugin:http|fetch', { url, ...init }))),
    },
    fs: {
      writeTextFile: (path: string, contents: string, o: { baseDir?: string } = {}) =>
        fsCall('plugin:fs|write_text_file', { path, contents, ...o }, () => {
          files[path] = contents;
        }),
      rename: (oldPath: string, newPath: string, o: { baseDir?: string } = {}) =>
        fsCall('plugin:fs|rename', { oldPath, newPath, ...o }, () => {
          files[newPath] = files[oldPath];
          delete files[oldPath];
        }),
    },
  };

  return {
    calls,
    files,
    commands,
    deliver: (event, payload) => deliver(event, payload),
    listenerCount: (event) => [...listeners.values()].filter((l) => l.event === event).length,
    windowCalls,
    emitWindowEvent: (event, payload) => deliver(event, payload, options.label),
    hotkeys: () => [...hotkeys.keys()],
    pressHotkey: (chord) => hotkeys.get(chord)?.({ id: 0, shortcut: chord, state: 'Pressed' }),
    get visible() {
      return state.visible;
    },
    set visible(value: boolean) {
      state.visible = value;
    },
    updateEvent: (event) => state.onUpdateEvent?.(event),
  };
}
