// Turns the pieces of a response body into text that can be sent at once:
// decode_stream_chunk() releases every complete character and keeps the start
// of a character that the end of the piece cut off, so that it reaches the
// page whole with the next piece. Bytes that are not UTF-8 become U+FFFD, one
// for each maximal ill-formed subsequence, exactly as when the whole body is
// decoded in one go: the output never depends on where the pieces were cut.
#pragma once

#include <string>
#include <string_view>

namespace fetch {

// Appends `chunk` to `pending` and answers the text that can be released now;
// `pending` keeps the unfinished sequence at the end (at most 3 bytes).
std::string decode_stream_chunk(std::string& pending, std::string_view chunk);

// Decodes the bytes left at the end of a body: an unfinished sequence there
// becomes one U+FFFD.
std::string decode_remaining(std::string_view pending);

} // namespace fetch
