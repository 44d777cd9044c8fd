// window.__QUOLVA__.window: a page's own window.
//
//   const win = window.__QUOLVA__.window.getCurrent();
//   win.label                                  the window label
//   await win.outerPosition()                  PhysicalPosition {x, y}, frame included
//   await win.innerPosition()                  PhysicalPosition of the content area
//   await win.outerSize() / win.innerSize()    PhysicalSize {width, height}
//   await win.scaleFactor()                    physical pixels per logical pixel
//   (await win.innerSize()).toLogical(scale)   LogicalSize; PhysicalPosition has toLogical too
//   await win.setPosition(new LogicalPosition(x, y))   or a PhysicalPosition
//   await win.setSize(new LogicalSize(w, h))           or a PhysicalSize
//   await win.center(), show(), hide(), close(), setFocus()
//   await win.minimize(), unminimize(), isMinimized(), isVisible()
//   await win.setAlwaysOnTop(true), isAlwaysOnTop()
//   await win.setResizable(false), isResizable()
//   await win.startDragging()                  from a mousedown: the window follows the pointer
//   await win.startResizeDragging('SouthEast') North, South, East, West and the four corners
//   await win.theme()                          'light' or 'dark'
//   await win.title()
//   await win.currentMonitor()                 Monitor or null; availableMonitors() a list
//     Monitor: {name, size: PhysicalSize, position: PhysicalPosition,
//               workArea: {position, size}, scaleFactor}
//   await win.onMoved(({payload}) => ...)      payload PhysicalPosition (outer position)
//   await win.onResized(({payload}) => ...)    payload PhysicalSize (inner size)
//   await win.onFocusChanged(({payload}) => ...)  payload true when focused, false when not
//   await win.onThemeChanged(({payload}) => ...)  payload 'light' or 'dark'
//   await win.onDragDrop(({payload}) => ...)   payload {paths}: the files just dropped
//                                              onto the window, readable through fs
//   each on... answers a function that stops listening.
//   await window.__QUOLVA__.window.cursorPosition()    PhysicalPosition of the pointer
//
// Calls act on the calling page's window only; a failed call rejects with the
// native side's text.
(() => {
  const { invoke } = window.__QUOLVA__.core;
  const { listen } = window.__QUOLVA__.event;
  const label = window.__QUOLVA__.window.label;

  class LogicalPosition {
    constructor(x, y) { this.type = 'Logical'; this.x = x; this.y = y; }
    toPhysical(scale) { return new PhysicalPosition(this.x * scale, this.y * scale); }
  }
  class PhysicalPosition {
    constructor(x, y) { this.type = 'Physical'; this.x = x; this.y = y; }
    toLogical(scale) { return new LogicalPosition(this.x / scale, this.y / scale); }
  }
  class LogicalSize {
    constructor(width, height) { this.type = 'Logical'; this.width = width; this.height = height; }
    toPhysical(scale) { return new PhysicalSize(this.width * scale, this.height * scale); }
  }
  class PhysicalSize {
    constructor(width, height) { this.type = 'Physical'; this.width = width; this.height = height; }
    toLogical(scale) { return new LogicalSize(this.width / scale, this.height / scale); }
  }

  const position = (p) => new PhysicalPosition(p.x, p.y);
  const size = (s) => new PhysicalSize(s.width, s.height);
  const monitor = (m) => m && {
    name: m.name,
    size: size(m.size),
    position: position(m.position),
    workArea: { position: position(m.workArea.position), size: size(m.workArea.size) },
    scaleFactor: m.scaleFactor,
  };

  const call = (cmd, args) => invoke(`plugin:window|${cmd}`, args);
  const asked = (cmd, convert = (v) => v) => () => call(cmd).then(convert);
  const told = (cmd) => (value) => call(cmd, { value });
  // Window events reach only the listeners bound to this window's label.
  const on = (event, convert = (v) => v) => (handler) =>
    listen(event, (record) => handler({ ...record, payload: convert(record.payload) }), { target: label });

  const current = {
    label,
    innerPosition: asked('inner_position', position),
    outerPosition: asked('outer_position', position),
    innerSize: asked('inner_size', size),
    outerSize: asked('outer_size', size),
    scaleFactor: asked('scale_factor'),
    setPosition: told('set_position'),
    setSize: told('set_size'),
    center: asked('center'),
    show: asked('show'),
    hide: asked('hide'),
    close: asked('close'),
    setFocus: asked('set_focus'),
    minimize: asked('minimize'),
    unminimize: asked('unminimize'),
    isMinimized: asked('is_minimized'),
    isVisible: asked('is_visible'),
    setAlwaysOnTop: told('set_always_on_top'),
    isAlwaysOnTop: asked('is_always_on_top'),
    setResizable: told('set_resizable'),
    isResizable: asked('is_resizable'),
    startDragging: asked('start_dragging'),
    startResizeDragging: told('start_resize_dragging'),
    theme: asked('theme'),
    title: asked('title'),
    currentMonitor: asked('current_monitor', monitor),
    availableMonitors: asked('available_monitors', (list) => list.map(monitor)),
    onMoved: on('window:moved', position),
    onResized: on('window:resized', size),
    onFocusChanged: on('window:focus'),
    onThemeChanged: on('window:theme-changed'),
    onDragDrop: on('window:drag-drop'),
  };

  Object.assign(window.__QUOLVA__.window, {
    getCurrent: () => current,
    cursorPosition: () => call('cursor_position').then(position),
    LogicalPosition,
    PhysicalPosition,
    LogicalSize,
    PhysicalSize,
  });
})();
