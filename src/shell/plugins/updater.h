// The shell's updater: an Updater, built from the built-in configuration
// (the feed addresses and the public key of the plug-in's settings, the
// program's version and package format), reads the release manifest and
// tells whether a newer version is offered for this machine; it downloads
// that version's package and accepts it only when its minisign signature
// verifies against the public key; it installs accepted packages as the
// package format says ("DEB": a Debian package, through pkexec dpkg -i).
//
// The network is the program's: register_updater_plugin() (updater_plugin.h)
// hands in an UpdaterTransport that fetches through its HTTP client.
#pragma once

#include "base/result.h"
#include "shell/plugins/minisign.h"
#include "shell/plugins/semantic_version.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell::plugins {

// What a download reports as it goes: the announced length (none when the
// server announces none) once the head is in, each piece's length, and the
// end of the body.
struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> content_length)> started;
    std::function<void(std::size_t chunk_length)> chunk;
    std::function<void()> finished;
};

struct UpdaterTransport {
    // The body of a GET of `url`, or why there is none (a failed request, a
    // status other than 2xx); `progress` may be null.
    std::function<base::Result<std::string>(const std::string& url, const DownloadProgress* progress)> get;
};

// A newer version that the feed offers for this machine.
struct Update {
    std::string version;
    std::string current_version;
    std::optional<std::string> body;  // the release notes
    std::optional<std::string> date;
    std::string download_url;
    std::string signature;  // the package's minisign signature file, Base64
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;  // tried in order until one answers a manifest
    minisign::PublicKey public_key;
    std::string current_version;
    std::string package_format;
};

class Updater {
public:
    Updater(UpdaterSettings settings, SemanticVersion current, UpdaterTransport transport);

    // The settings of the built-in configuration; the error says which one is wrong.
    static base::Result<UpdaterSettings> settings_from_app_context();
    static base::Result<Updater> build(UpdaterSettings settings, UpdaterTransport transport);

    // None when the feed's version is not newer than this program's.
    base::Result<std::optional<Update>> check() const;
    // The package's bytes, once they verify; nothing is kept otherwise.
    base::Result<std::string> download(const Update& update, const DownloadProgress& progress) const;
    base::Result<void> install(std::string_view package) const;

private:
    UpdaterSettings settings_;
    SemanticVersion current_;
    UpdaterTransport transport_;
};

} // namespace shell::plugins
