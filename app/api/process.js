// window.__QUOLVA__.process: end or restart the program from a page.
(() => {
  const { invoke } = window.__QUOLVA__.core;
  window.__QUOLVA__.process = {
    exit: (code = 0) => invoke('plugin:process|exit', { code }),
    relaunch: () => invoke('plugin:process|restart'),
  };
})();
