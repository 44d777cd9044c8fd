// window.__QUOLVA__.globalShortcut: hotkeys for the whole desktop.
//
//   register(shortcuts, handler) -> null; shortcuts is one chord text ("ctrl+shift+k")
//                                   or a list; handler({id, shortcut, state}) runs on every press
//   unregister(shortcuts)        -> null; a chord that is not registered is no error
//   isRegistered(shortcut)       -> boolean
//
// A chord that cannot be read or that another program holds rejects the
// registration with a text that says so.
(() => {
  const { invoke } = window.__QUOLVA__.core;
  const { listen } = window.__QUOLVA__.event;
  const channels = new Map();
  let nextChannel = 1;
  let listening = null;

  function startListening() {
    if (!listening) {
      listening = listen(
        'plugin:global-shortcut',
        (record) => {
          const handler = channels.get(record.payload.id);
          if (handler) handler(record.payload);
        },
        { target: window.__QUOLVA__.window.label },
      ).catch((err) => {
        listening = null;
        throw err;
      });
    }
    return listening;
  }

  async function register(shortcuts, handler) {
    await startListening();
    const channel = nextChannel++;
    channels.set(channel, handler);
    try {
      await invoke('plugin:global-shortcut|register', {
        shortcuts: Array.isArray(shortcuts) ? shortcuts : [shortcuts],
        handler: channel,
      });
    } catch (err) {
      channels.delete(channel);
      throw err;
    }
    return null;
  }

  window.__QUOLVA__.globalShortcut = {
    register,
    unregister: (shortcuts) =>
      invoke('plugin:global-shortcut|unregister', {
        shortcuts: Array.isArray(shortcuts) ? shortcuts : [shortcuts],
      }),
    isRegistered: (shortcut) => invoke('plugin:global-shortcut|is_registered', { shortcut }),
  };
})();
