// The generated half of the embedded asset table: the entries placed by a
// minimal perfect hash, the displacement pairs and the hash key. The build
// writes its definition (tools/gen_asset_table.py); asset_table.cpp reads it.
#pragma once

#include "shell/asset_table.h"

#include <array>
#include <cstdint>
#include <span>

namespace shell::detail {

struct AssetTableData {
    // SipHash-1-3 key (k0; k1 is zero).
    std::uint64_t hash_key;
    std::span<const std::array<std::uint32_t, 2>> displacements;
    // Each entry sits at the index its key hashes to.
    std::span<const EmbeddedAsset> entries;
};

extern const AssetTableData asset_table_data;

} // namespace shell::detail
