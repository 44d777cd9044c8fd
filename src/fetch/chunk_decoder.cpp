#include "fetch/chunk_decoder.h"

#include <cstdint>

namespace fetch {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The decoder of the WHATWG Encoding Standard, run over `bytes`. With `flush`
// false it stops before an unfinished sequence at the end and answers where
// that sequence starts; with `flush` true that sequence becomes one U+FFFD.
std::size_t decode_utf8(std::string_view bytes, bool flush, std::string& out)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    out.reserve(out.size() + n);
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead < 0x80) {
            std::size_t run = i + 1;
            while (run < n && static_cast<std::uint8_t>(bytes[run]) < 0x80)
                ++run;
            out.append(bytes.substr(i, run - i));
            i = run;
            continue;
        }
        std::size_t needed = 0;
        std::uint8_t lower = 0x80, upper = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            if (lead == 0xE0)
                lower = 0xA0;
            if (lead == 0xED)
                upper = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            if (lead == 0xF0)
                lower = 0x90;
            if (lead == 0xF4)
                upper = 0x8F;
        } else {
            out.append(kReplacement);
            ++i;
            continue;
        }
        std::size_t seen = 0;
        bool broken = false;
        while (seen < needed && i + 1 + seen < n) {
            const auto b = static_cast<std::uint8_t>(bytes[i + 1 + seen]);
            if (b < lower || b > upper) {
                broken = true;
                break;
            }
            lower = 0x80;
            upper = 0xBF;
            ++seen;
        }
        if (broken) {
            // The byte that broke the sequence is read again on its own.
            out.append(kReplacement);
            i += 1 + seen;
            continue;
        }
        if (seen < needed) {
            if (!flush)
                return i;
            out.append(kReplacement);
            return n;
        }
        out.append(bytes.substr(i, 1 + needed));
        i += 1 + needed;
    }
    return n;
}

} // namespace

std::string decode_stream_chunk(std::string& pending, std::string_view chunk)
{
    pending.append(chunk);
    std::string text;
    const std::size_t kept_from = decode_utf8(pending, false, text);
    pending.erase(0, kept_from);
    return text;
}

std::string decode_remaining(std::string_view pending)
{
    std::string text;
    decode_utf8(pending, true, text);
    return text;
}

} // namespace fetch
