/*
 * Builds the JavaScript that gives the page its host object and puts host services behind alert,
 * confirm and links. The parts from pageApiScripts are fragments that share one function scope,
 * and hostApiScript wraps them into a script that can run. The dialog and link scripts stand alone
 * but use window.hostApi, so they must run after it; without it they do nothing.
 */
#include "init_scripts.hpp"

#include "page_helpers.hpp"

namespace pelverin {

std::vector<std::string> pageApiScripts() {
  // This part must come first: it declares api, invoke and withText, which the later parts use,
  // and its early return needs the enclosing function that hostApiScript adds.
  // invoke('hostPathExists', {path: '/a'}) posts {"op":"hostPathExists","args":{"path":"/a"}}; the
  // answer {"ok":true,"value":true} resolves to true. Other answers reject with a plain string and
  // not an Error, so callers cannot count on e.message.
  const std::string core = R"JS(
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.host;
  if (!channel) return;
  const failureText = (e) => String((e && e.message) || e || 'The host call failed');
  // The host reads the call as UTF-8, which cannot carry half of a surrogate pair: such a half (a text cut in
  // the middle of an emoji, say) would make the whole call unreadable, so it goes as U+FFFD, as a browser
  // writes it into a file.
  const wellFormed = (key, value) =>
    typeof value === 'string' && typeof value.toWellFormed === 'function' && !value.isWellFormed() ? value.toWellFormed() : value;
  // The generic call: resolves with the operation's value, rejects with a plain text.
  const invoke = (op, args) => {
    let message;
    try {
      message = JSON.stringify({ op: String(op), args: args === undefined || args === null ? {} : args }, wellFormed);
    } catch (e) {
      return Promise.reject('Invalid host call: ' + failureText(e));
    }
    return Promise.resolve()
      .then(() => channel.postMessage(message))
      .then(
        (answer) => {
          let parsed = null;
          try { parsed = typeof answer === 'string' ? JSON.parse(answer) : answer; } catch (e) { parsed = null; }
          if (parsed && parsed.ok === true) return parsed.value === undefined ? null : parsed.value;
          throw String((parsed && parsed.error) || 'The host gave no answer');
        },
        (e) => { throw failureText(e); });
  };
  const withText = (key, value, opts) => Object.assign({}, opts || {}, { [key]: String(value) });
  const api = { invoke };
)JS";
  // withText sets the message last, so the text argument wins over a message field in opts, and
  // the caller's opts object is not changed.
  const char* dialog = R"JS(
  api.dialog = Object.freeze({
    hostShowMessage: (text, opts) => invoke('hostShowMessage', withText('message', text, opts)),
    hostAskOkCancel: (text, opts) => invoke('hostAskOkCancel', withText('message', text, opts)),
    hostAskYesNo: (text, opts) => invoke('hostAskYesNo', withText('message', text, opts)),
    hostChooseSavePath: (opts) => invoke('hostChooseSavePath', opts || {}),
    hostChooseOpenPath: (opts) => invoke('hostChooseOpenPath', opts || {}),
  });
)JS";
  // A blob is measured in bytes and a string in UTF-16 units, so a string of exactly 1048576 units
  // still goes as a message, though its UTF-8 form may be larger, and one unit more takes the blob
  // route. The await inside the try matters: without it, finally would revoke the URL while the
  // host may still be downloading it.
  const char* file = R"JS(
  // The text is a string or a blob of UTF-8 text. A large one (a backup of many megabytes) does not go through
  // the bridge's messages, which carry a few tens of megabytes a second: as a blob (a string is made one, in
  // UTF-8 with a lone half of a surrogate pair as U+FFFD) the host downloads it into a temporary file beside the
  // target, which takes the target's place once complete. This is the one place that picks the route by size.
  const largeText = 1024 * 1024;
  const writeText = async (path, text) => {
    const blob = text instanceof Blob;
    if ((blob ? text.size : text.length) <= largeText) return invoke('hostWriteTextFile', { path, text: blob ? await text.text() : text });
    const url = URL.createObjectURL(blob ? text : new Blob([text], { type: 'application/json' }));
    try {
      return await invoke('hostWriteTextFileFromBlob', { path, url });
    } finally {
      URL.revokeObjectURL(url);
    }
  };
  api.file = Object.freeze({
    hostWriteTextFile: (path, text) => writeText(String(path), text instanceof Blob ? text : String(text)),
    hostReadTextFile: (path) => invoke('hostReadTextFile', { path: String(path) }),
    hostReadTextFileLines: (path) => invoke('hostReadTextFileLines', { path: String(path) }),
    hostReadFile: (path) => invoke('hostReadFile', { path: String(path) }),
    hostPathExists: (path) => invoke('hostPathExists', { path: String(path) }),
    hostCreateFolder: (path) => invoke('hostCreateFolder', { path: String(path) }),
    hostListFolder: (path) => invoke('hostListFolder', { path: String(path) }),
    hostStorageStatus: () => invoke('hostStorageStatus', {}),
  });
)JS";
  // linkInitScript calls hostOpenUrl from here. String() lets callers pass a URL object as well as
  // a text.
  const char* opener = R"JS(
  api.opener = Object.freeze({
    hostOpenUrl: (url) => invoke('hostOpenUrl', { url: String(url) }),
    hostShowInFolder: (path) => invoke('hostShowInFolder', { path: String(path) }),
    hostOpenWithProgram: (path) => invoke('hostOpenWithProgram', { path: String(path) }),
  });
)JS";
  // The helpers are joined to the core part, so they run once api exists and before the dialog,
  // file and opener services are added.
  return {core + pageHelpersScript(), dialog, file, opener};
}

std::string hostApiScript(const std::vector<std::string>& parts) {
  // The function keeps the parts' constants out of the page's global scope. The guard skips inner
  // frames and a second run, where defining the locked property again would throw.
  std::string script = "(() => {\n  'use strict';\n  if (window.top !== window || 'hostApi' in window) return;\n";
  for (const auto& p : parts) script += p;
  // The freeze comes last because the parts still add to api until here. It is shallow, which is
  // why each service object is frozen by itself.
  script +=
      "  Object.defineProperty(window, 'hostApi', { value: Object.freeze(api), enumerable: true, "
      "configurable: false, writable: false });\n})();\n";
  return script;
}

std::string dialogInitScript() {
  // A missing message shows as an empty text, while null shows as "null". Code that calls confirm
  // must await it, because the promise itself counts as true in a condition.
  return R"JS((() => {
  'use strict';
  const api = window.top === window ? window.hostApi : undefined;
  if (!api) return;
  const text = (value) => (value === undefined ? '' : String(value));
  // alert shows the box and returns at once; the page goes on while the box is open.
  window.alert = function alert(message) {
    api.dialog.hostShowMessage(text(message)).catch(() => {});
  };
  // confirm answers with a promise: true for OK, false for Cancel, a closed box or a failed call.
  window.confirm = async function confirm(message) {
    try {
      return (await api.dialog.hostAskOkCancel(text(message))) === true;
    } catch (e) {
      return false;
    }
  };
})();
)JS";
}

std::string linkInitScript() {
  // The address is resolved against the page's base before its scheme is tested, so relative links
  // are judged by their full URL. preventDefault is called only once the scheme has matched; a
  // "#top" link in a page with a file: base is left to the web view. A page handler that has
  // already prevented the click keeps it.
  return R"JS((() => {
  'use strict';
  const api = window.top === window ? window.hostApi : undefined;
  if (!api) return;
  const external = ['http:', 'https:', 'mailto:', 'tel:'];
  // At the window, in the bubbling phase: the clicked element's and its ancestors' handlers have run.
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((n) => n instanceof Element && (n.localName === 'a' || n.localName === 'area'));
    if (!link) return;
    const address = link.getAttribute('href');
    if (!address) return;
    if (link.getAttribute('target') !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(address, document.baseURI);
    } catch (e) {
      return;
    }
    if (!external.includes(url.protocol)) return;
    event.preventDefault();
    api.opener.hostOpenUrl(url.href).catch(() => {});
  });
})();
)JS";
}

}  // namespace pelverin
