// The updater plug-in. For the pages: "plugin:updater|check" answers null or
// the update the feed offers, {rid, version, currentVersion, body, date};
// "plugin:updater|download_and_install" {rid, onEvent} downloads that
// update, tells the calling window how the download goes ("plugin:updater"
// events {channel: onEvent, event, data}: "Started" with {contentLength},
// "Progress" with {chunkLength}, then "Finished"), and installs the package
// once its signature verified; it answers null, or why nothing was installed.
// For the program: build_updater() makes an Updater from the built-in
// configuration for its own checks.
#pragma once

#include "base/result.h"
#include "shell/plugins/updater.h"

namespace shell::plugins {

void register_updater_plugin(UpdaterTransport transport);

// The error says why the built-in configuration gives no updater (or that
// the plug-in was never registered).
base::Result<Updater> build_updater();

} // namespace shell::plugins
