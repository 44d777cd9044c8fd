// Where a speech model's archive comes from: the three mirrors, tried in this
// order (the maker's release host, its model-asset host, the speech library's
// release page), and the SHA-256 digest that the archive must have. Hosts come
// from the endpoints file (overridable at run time), digests are compiled in.
#pragma once

#include "tts/model_files.h"

#include <array>
#include <string>

namespace tts {

struct ModelSource {
    std::array<std::string, 3> mirrors;  // whole URLs
    std::string digest;                  // 64 lowercase hexadecimal digits
};

ModelSource model_source(ModelKind kind);

// "<model name>.tar.bz2", the archive's name on every mirror.
std::string archive_name(ModelKind kind);

} // namespace tts
