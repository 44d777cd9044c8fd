#include "shell/asset_table.h"

#include "base/gobject_ptr.h"
#include "shell/detail/asset_table_data.h"

#include <brotli/decode.h>

#include <bit>

namespace shell {
namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() noexcept
    {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t m) noexcept
    {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

std::uint64_t load_le(const char* p, std::size_t n) noexcept
{
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < n; ++i)
        m |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return m;
}

// SipHash-1-3 under the key (k0, 0); the table generator computes the same.
std::uint64_t siphash13(std::uint64_t k0, std::string_view data) noexcept
{
    SipState s{k0 ^ 0x736f6d6570736575ull, 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
               0x7465646279746573ull};
    const std::size_t tail = data.size() - data.size() % 8;
    for (std::size_t i = 0; i < tail; i += 8)
        s.absorb(load_le(data.data() + i, 8));
    s.absorb((std::uint64_t(data.size() & 0xff) << 56) | load_le(data.data() + tail, data.size() - tail));
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

using BrotliDecoder = base::UniqueC<BrotliDecoderState, BrotliDecoderDestroyInstance>;

} // namespace

const EmbeddedAsset* find_asset(std::string_view key) noexcept
{
    const auto& table = detail::asset_table_data;
    const std::uint64_t h = siphash13(table.hash_key, key);
    const auto high = static_cast<std::uint32_t>(h >> 32);
    const auto low = static_cast<std::uint32_t>(h);
    const auto& [d1, d2] = table.displacements[high % table.displacements.size()];
    const EmbeddedAsset& entry =
        table.entries[(std::uint64_t(low) * d1 + high + d2) % table.entries.size()];
    return entry.key == key ? &entry : nullptr;
}

std::span<const EmbeddedAsset> all_assets() noexcept
{
    return detail::asset_table_data.entries;
}

base::Result<std::vector<unsigned char>> decompress_asset(const EmbeddedAsset& asset)
{
    BrotliDecoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder)
        return base::make_error("Out of memory while decompressing the embedded asset " + std::string(asset.key) + ".");
    std::vector<unsigned char> out;
    out.reserve(asset.brotli.size() * 4);
    const std::uint8_t* next_in = asset.brotli.data();
    std::size_t avail_in = asset.brotli.size();
    for (;;) {
        std::size_t avail_out = 0;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in, &avail_out, nullptr, nullptr);
        while (BrotliDecoderHasMoreOutput(decoder.get())) {
            std::size_t size = 0;
            const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
            out.insert(out.end(), chunk, chunk + size);
        }
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            if (avail_in != 0)
                return base::make_error("The embedded asset " + std::string(asset.key) +
                                  " has data after the end of its compressed stream.");
            return out;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            continue;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return base::make_error("The embedded asset " + std::string(asset.key) + " is truncated.");
        case BROTLI_DECODER_RESULT_ERROR:
            break;
        }
        return base::make_error("The embedded asset " + std::string(asset.key) + " is damaged: " +
                          BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())) + ".");
    }
}

} // namespace shell
