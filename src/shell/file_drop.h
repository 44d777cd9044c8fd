// Files dropped onto a window from another program. The web view's drop of a
// list of files (text/uri-list) is taken before WebKit's own: the local paths
// are admitted to the file-system scope for reading, and the window's page
// hears of them as window_events::drag_drop. WebKit still sees the drag move
// over the page, and leave it, so the page can show where a drop would land;
// drags that start inside the program, and drags that offer no list of
// files, stay WebKit's alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;

namespace shell {

// The local files named by a null-terminated list of URIs, in order: file
// URIs of no host, "localhost" or this machine's name. Other URIs are left out.
std::vector<std::filesystem::path> local_paths_of_uris(const char* const* uris);

// GUI thread: reports the file drops on `view` to the page of the window `label`.
void watch_file_drops(WebKitWebView* view, const std::string& label);

} // namespace shell
