// window.__QUOLVA__.autostart: start the program at login, silently.
//
//   enable()    -> null; writes the login entry
//   disable()   -> null; removes it (nothing to remove is no error)
//   isEnabled() -> boolean
(() => {
  const { invoke } = window.__QUOLVA__.core;
  window.__QUOLVA__.autostart = {
    enable: () => invoke('plugin:autostart|enable'),
    disable: () => invoke('plugin:autostart|disable'),
    isEnabled: () => invoke('plugin:autostart|is_enabled'),
  };
})();
