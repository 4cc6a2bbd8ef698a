/*
 * Supplies the JavaScript that fills the page's api object with helpers, nearly all of them thin
 * wrappers that call invoke with an operation's name and its arguments. Events take a longer path:
 * listen asks the host for an id and stores the handler under it, and the host later calls
 * __hostApiDeliver with the ids that an event is meant for. Images and menus stay on the host, and
 * the page holds only their rid, which it passes back in later calls and finally to close.
 */
#include "page_helpers.hpp"

namespace pelverin {

// The text is a fragment: it uses api, invoke and failureText without defining them, so it has to
// be placed where the surrounding script has them in reach and api can still take new members. It
// can run only once in a window, because __hostApiDeliver is defined as neither configurable nor
// writable, and defining it again with a new function throws.
std::string pageHelpersScript() {
  // A handler's exception is thrown again from a timer, so the remaining ids still get the event
  // and the error still surfaces. Stopping a listener deletes its handler before the host is told,
  // so an event sent in between finds none and is skipped. fromBytes respects a view's bounds: a
  // view of 4 bytes at offset 8 sends just those 4. setEnabled and setChecked send true only for
  // true itself, so 1 counts as false.
  return R"JS(
  // Events: each listener has the id that the host gave it; the host hands an event to the ids listening to it.
  const handlers = new Map();
  Object.defineProperty(window, '__hostApiDeliver', {
    value: (ids, event, payload) => {
      for (const id of ids) {
        const handler = handlers.get(id);
        if (!handler) continue;
        try { handler({ event, id, payload }); } catch (e) { setTimeout(() => { throw e; }); }
      }
    },
    enumerable: false, configurable: false, writable: false,
  });
  const handle = (rid) => ({ rid });
  const ask = (op) => () => invoke(op);
  api.app = Object.freeze({ getName: ask('appGetName'), getVersion: ask('appGetVersion'), getIdentifier: ask('appGetIdentifier') });
  api.event = Object.freeze({
    // Resolves with a function that stops listening.
    listen: (event, handler) => {
      if (typeof handler !== 'function') return Promise.reject('Invalid argument to eventListen: the handler must be a function');
      return invoke('eventListen', { event: String(event) }).then((id) => {
        handlers.set(id, handler);
        return () => {
          handlers.delete(id);
          return invoke('eventUnlisten', { event: String(event), id });
        };
      });
    },
    emit: (event, payload) => invoke('eventEmit', { event: String(event), payload: payload === undefined ? null : payload }),
  });
  api.resource = Object.freeze({ close: (rid) => invoke('resourceClose', handle(rid)) });
  api.image = Object.freeze({
    // bytes: a Uint8Array, an ArrayBuffer or a list of numbers; resolves with the image's handle.
    fromBytes: (bytes) => {
      let list;
      try {
        list = Array.from(bytes instanceof ArrayBuffer ? new Uint8Array(bytes)
          : ArrayBuffer.isView(bytes) ? new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength) : bytes);
      } catch (e) {
        return Promise.reject('Invalid argument to imageFromBytes: ' + failureText(e));
      }
      return invoke('imageFromBytes', { bytes: list });
    },
    size: (rid) => invoke('imageSize', handle(rid)),
    close: (rid) => invoke('resourceClose', handle(rid)),
  });
  api.menu = Object.freeze({
    // items: [{ id, text, enabled?, checked?, items? } or { separator: true }]; resolves with the menu's handle.
    create: (items) => invoke('menuNew', { items: items || [] }),
    append: (rid, items) => invoke('menuAppend', { rid, items }),
    setEnabled: (rid, id, enabled) => invoke('menuSetItemEnabled', { rid, id: String(id), enabled: enabled === true }),
    setChecked: (rid, id, checked) => invoke('menuSetItemChecked', { rid, id: String(id), checked: checked === true }),
    setAsWindowMenu: (rid) => invoke('menuSetAsWindowMenu', handle(rid)),
    // At the point (x, y) in the web view; the chosen item comes as the event "menu-item-chosen".
    popup: (rid, x, y) => invoke('menuPopup', { rid, x: Number(x), y: Number(y) }),
    close: (rid) => invoke('resourceClose', handle(rid)),
  });
  const texts = (parts) => parts.map((p) => String(p));
  api.path = Object.freeze({
    resolve: (...paths) => invoke('pathResolve', { paths: texts(paths) }),
    join: (...paths) => invoke('pathJoin', { paths: texts(paths) }),
    normalize: (path) => invoke('pathNormalize', { path: String(path) }),
    basename: (path, ext) => invoke('pathBasename', ext === undefined ? { path: String(path) } : { path: String(path), ext: String(ext) }),
    dirname: (path) => invoke('pathDirname', { path: String(path) }),
    extname: (path) => invoke('pathExtname', { path: String(path) }),
  });
  // Sizes and positions in logical pixels.
  api.webview = Object.freeze({ size: ask('webviewGetSize'), position: ask('webviewGetPosition') });
  api.window = Object.freeze({
    size: ask('windowGetSize'), position: ask('windowGetPosition'), monitors: ask('windowGetMonitors'),
    scaleFactor: ask('windowGetScaleFactor'), isMaximized: ask('windowIsMaximized'), isMinimized: ask('windowIsMinimized'),
    isFullscreen: ask('windowIsFullscreen'), isFocused: ask('windowIsFocused'), isVisible: ask('windowIsVisible'),
    title: ask('windowGetTitle'), theme: ask('windowGetTheme'), toggleMaximize: ask('windowToggleMaximize'),
  });
)JS";
}

}  // namespace pelverin
