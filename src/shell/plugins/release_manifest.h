// The update feed's static release manifest, a JSON document:
//
//   {"version": "1.2.0",
//    "notes": "- what changed\n- and what else",        (optional, may be null)
//    "pub_date": "2025-05-01T12:00:00Z",                  (optional, may be null)
//    "platforms": {"linux-x86_64": {"url": "https://…/quolva-translator_1.2.0_amd64.deb",
//                                   "signature": "<the package's minisign signature file, Base64>"}}}
//
// The package for this machine is the entry named this_platform().
#pragma once

#include "base/result.h"
#include "shell/plugins/semantic_version.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shell::plugins {

struct PlatformRelease {
    std::string url;
    std::string signature;
};

struct ReleaseManifest {
    std::string version;  // as the manifest writes it
    SemanticVersion parsed_version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::map<std::string, PlatformRelease> platforms;
};

base::Result<ReleaseManifest> parse_release_manifest(std::string_view text);

// "linux-" and the processor this program was built for ("x86_64", "aarch64", …).
std::string this_platform();

} // namespace shell::plugins
