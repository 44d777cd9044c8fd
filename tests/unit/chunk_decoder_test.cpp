#include "fetch/chunk_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fetch::decode_remaining;
using fetch::decode_stream_chunk;

const std::string kFffd = "\xEF\xBF\xBD";

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> released;  // per piece
    std::string left;                   // pending bytes after the last piece
};

TEST(ChunkDecoder, ReleasesWholeCharactersAndCarriesCutOnes)
{
    const std::vector<Case> cases = {
        {"ascii", {"hello"}, {"hello"}, ""},
        {"three-byte split after its first byte", {"a\xE4", "\xB8\xAD" "b"}, {"a", "\xE4\xB8\xAD" "b"}, ""},
        {"four-byte one byte a piece", {"\xF0", "\x9F", "\x98", "\x80"}, {"", "", "", "\xF0\x9F\x98\x80"}, ""},
        {"two of three bytes wait", {"x\xE4\xB8"}, {"x"}, "\xE4\xB8"},
        {"empty piece, empty buffer", {""}, {""}, ""},
        {"empty piece after a cut", {"\xE4", ""}, {"", ""}, "\xE4"},
        {"broken off by a letter", {"\xE4\xB8" "A"}, {kFffd + "A"}, ""},
        {"lone continuation byte", {"a\x80"}, {"a" + kFffd}, ""},
        {"E0 80 is ill-formed, not cut", {"\xE0\x80"}, {kFffd + kFffd}, ""},
        {"F0 9F is cut", {"\xF0\x9F"}, {""}, "\xF0\x9F"},
        {"carried E4 then a letter", {"\xE4", "Abc"}, {"", kFffd + "Abc"}, ""},
        {"encoded surrogate", {"\xED\xA0\x80"}, {kFffd + kFffd + kFffd}, ""},
        {"above U+10FFFF", {"\xF4\x90\x80\x80"}, {kFffd + kFffd + kFffd + kFffd}, ""},
        // After an invalid byte the cut sequence at the end still waits.
        {"cut after an invalid byte", {"A\xFF" "B\xE4\xB8", "\xAD"}, {"A" + kFffd + "B", "\xE4\xB8\xAD"}, ""},
    };
    for (const Case& c : cases) {
        std::string pending;
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_EQ(decode_stream_chunk(pending, c.pieces[i]), c.released[i]) << c.name << ", piece " << i;
        EXPECT_EQ(pending, c.left) << c.name;
    }
}

TEST(ChunkDecoder, LeftoverBytesBecomeOneReplacement)
{
    EXPECT_EQ(decode_remaining("\xE4\xB8"), kFffd);
    EXPECT_EQ(decode_remaining("\xF0"), kFffd);
}

// Whatever the cuts, the pieces decode to what the whole body decodes to.
TEST(ChunkDecoder, EverySplitMatchesTheWholeBody)
{
    const std::string body = "a\xE4\xB8\xAD\xFF" "b\xF0\x9F\x98\x80\xE0\x80" "c\xED\xA0\x80\xE4\xB8" "d\xC3\xA9\xF4";
    const std::string whole = decode_remaining(body);
    for (size_t i = 0; i <= body.size(); ++i) {
        for (size_t j = i; j <= body.size(); ++j) {
            std::string pending;
            std::string out = decode_stream_chunk(pending, body.substr(0, i));
            out += decode_stream_chunk(pending, body.substr(i, j - i));
            out += decode_stream_chunk(pending, body.substr(j));
            out += decode_remaining(pending);
            ASSERT_EQ(out, whole) << "cut at " << i << " and " << j;
            ASSERT_LE(pending.size(), 3u);
        }
    }
}

} // namespace
