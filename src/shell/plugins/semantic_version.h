// Semantic versions (MAJOR.MINOR.PATCH, an optional "-" pre-release and "+"
// build part) and their precedence: numbers compare as numbers, a
// pre-release comes before its release, and the build part is ignored.
#pragma once

#include "base/result.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell::plugins {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // its dot-separated identifiers

    std::strong_ordering operator<=>(const SemanticVersion& other) const;
    bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
};

base::Result<SemanticVersion> parse_semantic_version(std::string_view text);

} // namespace shell::plugins
