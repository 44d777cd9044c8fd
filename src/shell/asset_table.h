// The web front end embedded in the executable: each file of its build is a
// brotli stream keyed by its absolute path ("/pages/index.html"). Look a key
// up with find_asset (no allocation, constant time) and decompress it per
// request with decompress_asset; nothing is cached.
#pragma once

#include "base/result.h"

#include <span>
#include <string_view>
#include <vector>

namespace shell {

struct EmbeddedAsset {
    std::string_view key;
    std::span<const unsigned char> brotli;
};

// The asset stored under exactly this key, or nullptr.
const EmbeddedAsset* find_asset(std::string_view key) noexcept;

// Every asset, in table order.
std::span<const EmbeddedAsset> all_assets() noexcept;

// The asset's original bytes, decompressed afresh on each call.
base::Result<std::vector<unsigned char>> decompress_asset(const EmbeddedAsset& asset);

} // namespace shell
