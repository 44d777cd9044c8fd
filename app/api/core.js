// The page's window-global API: window.__QUOLVA__.core.invoke and the event
// functions. Calls travel as marked strings through window.postMessage to the
// bridge's private script world, which relays them to the native side; only
// messages whose source is this very window are taken, so frames inside the
// page can neither call nor forge answers.
(() => {
  const internals = window.__QUOLVA_INTERNALS__;
  const CALL = '\u0000quolva-call:';
  const REPLY = '\u0000quolva-reply:';
  let nextCallId = 1;
  let nextHandlerId = 1;
  const pending = new Map();
  const handlers = new Map();

  window.addEventListener('message', (e) => {
    if (e.source !== window || typeof e.data !== 'string' || !e.data.startsWith(REPLY)) return;
    const { id, envelope } = JSON.parse(e.data.slice(REPLY.length));
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    const answer = JSON.parse(envelope);
    if (Object.prototype.hasOwnProperty.call(answer, 'ok')) call.resolve(answer.ok);
    else if (Object.prototype.hasOwnProperty.call(answer, 'refused')) call.reject(new Error(answer.refused));
    else call.reject(answer.err);
  });

  function invoke(cmd, args = {}) {
    return new Promise((resolve, reject) => {
      const id = nextCallId++;
      pending.set(id, { resolve, reject });
      window.postMessage(CALL + JSON.stringify({ id, cmd, args }), '*');
    });
  }

  // Native code calls this in the page's main world for each event it delivers.
  internals.deliverEvent = (delivery) => {
    for (const id of delivery.handlers) {
      const handler = handlers.get(id);
      if (handler) {
        try {
          handler({ event: delivery.event, id, payload: delivery.payload });
        } catch (err) {
          console.error(err);
        }
      }
    }
  };

  // The page's handler ids and the native side's event ids are counted
  // apart: each is dropped from its own table.
  async function unlisten(event, eventId, handlerId) {
    handlers.delete(handlerId);
    await invoke('plugin:event|unlisten', { event, eventId });
  }

  async function listen(event, handler, options = {}) {
    const handlerId = nextHandlerId++;
    handlers.set(handlerId, handler);
    const target = options.target === undefined ? { kind: 'Any' } : { kind: 'WebviewWindow', label: options.target };
    let eventId;
    try {
      eventId = await invoke('plugin:event|listen', { event, target, handler: handlerId });
    } catch (err) {
      handlers.delete(handlerId);
      throw err;
    }
    return () => unlisten(event, eventId, handlerId);
  }

  async function once(event, handler, options = {}) {
    let unlistenFn = null;
    let fired = false;
    unlistenFn = await listen(
      event,
      (record) => {
        if (fired) return;
        fired = true;
        if (unlistenFn) unlistenFn();
        handler(record);
      },
      options,
    );
    // The event may have come before the listener's id did.
    if (fired) unlistenFn();
    return unlistenFn;
  }

  function emit(event, payload) {
    return invoke('plugin:event|emit', { event, payload: payload === undefined ? null : payload });
  }

  function emitTo(target, event, payload) {
    return invoke('plugin:event|emit_to', { target, event, payload: payload === undefined ? null : payload });
  }

  // The address under which the asset:// scheme serves a local file to the
  // page (only files in the application cache directory are served).
  function convertFileSrc(path) {
    return 'asset://localhost/' + encodeURIComponent(path);
  }

  // The program's folders and path joining, by the native side's rules.
  const path = {
    appCacheDir: () => invoke('plugin:path|resolve_directory', { directory: 'AppCache' }),
    join: (...paths) => invoke('plugin:path|join', { paths }),
  };

  window.__QUOLVA__ = Object.assign(window.__QUOLVA__ || {}, {
    core: { invoke, convertFileSrc },
    event: { listen, once, emit, emitTo },
    window: { label: internals.label },
    path,
  });
})();
