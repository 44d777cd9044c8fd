// window.__QUOLVA__.updater: the update that the release feed offers, and its
// installation.
//
//   await check()    null when this is the latest version, else an update:
//     {version, currentVersion, body, date}   body: the release notes or null
//     await update.downloadAndInstall(onEvent)
//       downloads the package, checks its signature against the built-in key
//       and installs it; rejects with the reason when nothing was installed.
//       onEvent({event: 'Started', data: {contentLength}})   null when not announced
//       onEvent({event: 'Progress', data: {chunkLength}})
//       onEvent({event: 'Finished'})                          the download is complete
(() => {
  const { invoke } = window.__QUOLVA__.core;
  const { listen } = window.__QUOLVA__.event;
  const handlers = new Map();
  let nextChannel = 1;
  let listening = null;

  // One listener for the window; each download gets a channel of its own.
  function hearProgress() {
    if (!listening) {
      listening = listen(
        'plugin:updater',
        ({ payload }) => {
          const onEvent = handlers.get(payload.channel);
          if (onEvent) onEvent(payload.data === undefined ? { event: payload.event } : { event: payload.event, data: payload.data });
        },
        { target: window.__QUOLVA__.window.label },
      ).catch((err) => {
        listening = null;
        throw err;
      });
    }
    return listening;
  }

  async function downloadAndInstall(rid, onEvent) {
    await hearProgress();
    const channel = nextChannel++;
    if (onEvent) handlers.set(channel, onEvent);
    try {
      await invoke('plugin:updater|download_and_install', { rid, onEvent: channel });
    } finally {
      handlers.delete(channel);
    }
  }

  async function check() {
    const found = await invoke('plugin:updater|check');
    if (!found) return null;
    const { rid, ...update } = found;
    return { ...update, downloadAndInstall: (onEvent) => downloadAndInstall(rid, onEvent) };
  }

  window.__QUOLVA__.updater = { check };
})();
