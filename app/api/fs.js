// window.__QUOLVA__.fs: the files a page may touch (the settings files, the
// vocabulary export on the desktop, a file the user just dropped).
//
// Every path is absolute, or relative to a base folder given as
// { baseDir: 'AppConfig' } (the configuration directory) or
// { baseDir: 'Desktop' } (the user's desktop folder); fs.BaseDirectory names
// both. A path outside the scope is refused with "forbidden path: <path>".
//
//   writeTextFile(path, text, { baseDir })  -> null; the file is private (0600)
//   readTextFile(path, { baseDir })         -> text
//   readFile(path, { baseDir })             -> Uint8Array
//   rename(from, to, { baseDir })           -> null; baseDir applies to both paths
//   exists(path, { baseDir })               -> boolean
//   stat(path, { baseDir })                 -> { isFile, isDirectory, size }
//   remove(path, { baseDir })               -> null
(() => {
  const { invoke } = window.__QUOLVA__.core;
  const base = (options) => (options && options.baseDir ? { baseDir: options.baseDir } : {});

  function bytesOf(base64) {
    const raw = atob(base64);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  window.__QUOLVA__.fs = {
    BaseDirectory: { AppConfig: 'AppConfig', Desktop: 'Desktop' },
    writeTextFile: (path, text, options) =>
      invoke('plugin:fs|write_text_file', { path, contents: text, ...base(options) }),
    readTextFile: (path, options) => invoke('plugin:fs|read_text_file', { path, ...base(options) }),
    readFile: async (path, options) => bytesOf(await invoke('plugin:fs|read_file', { path, ...base(options) })),
    rename: (from, to, options) => invoke('plugin:fs|rename', { oldPath: from, newPath: to, ...base(options) }),
    exists: (path, options) => invoke('plugin:fs|exists', { path, ...base(options) }),
    stat: (path, options) => invoke('plugin:fs|stat', { path, ...base(options) }),
    remove: (path, options) => invoke('plugin:fs|remove', { path, ...base(options) }),
  };
})();
