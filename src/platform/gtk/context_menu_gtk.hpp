// The web view's own context menu, kept to what stays inside the window.
#pragma once
#include <webkit2/webkit2.h>

namespace pelverin::gtk {

/**
 * Removes from every context menu of the view the items that would save to the disk without a dialog (download
 * the link, image, video or audio), open a new window, or navigate or reload the page (back, forward, stop,
 * reload, open a link); cut, copy, paste, select all, spelling and the rest stay.
 */
void keepContextMenuInWindow(WebKitWebView* view);

}  // namespace pelverin::gtk
