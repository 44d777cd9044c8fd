/*
 * Decodes a body piece by piece, carrying an incomplete trailing character from one call to the
 * next in the caller's buffer.
 */
#include "fetch/chunk_decoder.h"

#include "base/utf8.h"

namespace fetch {

std::string decode_stream_chunk(std::string& pending, std::string_view chunk)
{
    pending.append(chunk);
    std::string text;
    const std::size_t kept_from = base::decode_utf8(pending, false, text);
    pending.erase(0, kept_from);
    return text;
}

std::string decode_remaining(std::string_view pending) { return base::valid_utf8(pending); }

} // namespace fetch
