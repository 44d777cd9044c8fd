// Creates a window's web view: its own user-content manager carrying the
// window label and the window-global API into the page's main world, the IPC
// bridge in a private script world, and a navigation policy that keeps the
// view on the application's pages (http, https and mailto links open in the
// user's browser; everything else is refused).
#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace shell {

// A new view (a floating reference, as GTK widgets are) for the window `label`.
WebKitWebView* create_web_view(const std::string& label, bool transparent, bool accelerated_compositing);

// True when the view currently shows one of the application's own pages.
bool shows_own_page(WebKitWebView* view);

} // namespace shell
