/*
 * Checks the JSON texts that go with a streamed fetch, in both directions. Records pass through
 * to_json and are compared as whole strings, so member order and spacing count as well as values.
 * Abort payloads go the other way, through read_abort_payload, which answers an id or nothing.
 */
#include "fetch/stream_payloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fetch;

TEST(StreamPayloads, RecordsAreCompactOrderedAndLeaveAbsentMembersOut)
{
    // The empty third timing is left out here, while the 0 in the next record is written as
    // firstChunkMs: zero and absent are different.
    EXPECT_EQ(to_json(StreamStatusCode{"r1", 200, FetchTimings{3, 41, {}}}).dump(),
              R"({"id":"r1","status":200,"timings":{"clientMs":3,"headersMs":41}})");
    EXPECT_EQ(to_json(StreamChunk{"r1", "hi", false, 404, FetchTimings{0, 1, 0}}).dump(),
              R"({"id":"r1","data":"hi","done":false,"status":404,"timings":{"clientMs":0,"headersMs":1,"firstChunkMs":0}})");
    EXPECT_EQ(to_json(StreamChunk{"r1", "", true, 200, {}}).dump(), R"({"id":"r1","data":"","done":true,"status":200})");
}

TEST(StreamPayloads, TextsUseTheStandardEscapesAndKeepOtherCharacters)
{
    const std::string data = "q\"b\\n\n\x1b\x7f/\xC3\xA9\t\b\f\r";
    EXPECT_EQ(to_json(StreamChunk{"i", data, false, 200, {}}).dump(),
              "{\"id\":\"i\",\"data\":\"q\\\"b\\\\n\\n\\u001b\x7f/\xC3\xA9\\t\\b\\f\\r\",\"done\":false,\"status\":200}");
}

TEST(StreamPayloads, AbortPayloadIsReadLeniently)
{
    struct Case {
        std::string payload;
        std::optional<std::string> id;
    };
    // An empty id is still an id. A repeated id gives nothing even when both values agree, and so
    // does text after the closing brace.
    const std::vector<Case> cases = {
        {R"({"id":"r1"})", "r1"},
        {" \t\n{\"other\":[1,{\"a\":null}],\"id\":\"r1\",\"more\":true}\r\n", "r1"},
        {R"({"id":"r\u0031"})", "r1"},
        {R"(["r1"])", "r1"},
        {R"({"id":""})", ""},
        {R"({"id":1})", {}},
        {R"({})", {}},
        {R"({"id":"a","id":"a"})", {}},
        {R"({"id":"r1"} x)", {}},
        {R"([])", {}},
        {R"(["r1","r2"])", {}},
        {R"("r1")", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_abort_payload(c.payload), c.id) << c.payload;
}

} // namespace
