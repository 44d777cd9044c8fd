// The one WebKitWebContext of the program: persistent website data under the
// application's data and cache directories, the app:// and asset:// schemes,
// one web process shared by related views, desktop notifications for our own
// pages. Every web view is created on it.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace shell {

// Sets what the web processes read from their environment. Called before any
// other thread starts, since they inherit the environment when spawned.
void prepare_web_process_environment();

// Built on first use, on the GUI thread.
WebKitWebContext* web_context();

} // namespace shell
