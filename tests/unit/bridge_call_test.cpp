#include "shell/bridge_call.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shell::ipc::read_bridge_call;
using shell::ipc::replace_lone_surrogate_escapes;

TEST(BridgeCall, LoneSurrogateEscapesReadAsReplacementCharacters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"("abc \uD800 def")", R"("abc \uFFFD def")"},           // a leading half alone
        {R"("\udc00x")", R"("\uFFFDx")"},                         // a trailing half alone
        {R"("end \ud83d")", R"("end \uFFFD")"},                   // cut at the end of the text
        {R"("\ud83d\ud83d\ude00")", R"("\uFFFD\ud83d\ude00")"},   // two leading halves, then a pair
        {R"("\ud83d\u0041")", R"("\uFFFD\u0041")"},               // a leading half before another escape
        {R"("\ude00\ud83d")", R"("\uFFFD\uFFFD")"},               // halves in the wrong order
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},               // a pair stays
        {R"("\\ud800")", R"("\\ud800")"},                         // an escaped backslash, then plain text
        {R"("\\\ud800")", R"("\\\uFFFD")"},                       // an escaped backslash, then a lone half
        {R"("\u00e9\n\"\/")", R"("\u00e9\n\"\/")"},               // other escapes stay
        {R"("\uD8")", R"("\uD8")"},                               // a cut-off escape is left to the reader
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace_lone_surrogate_escapes(c.in), c.out) << c.in;
}

TEST(BridgeCall, ReadsTheCallWithLoneSurrogatesReplaced)
{
    auto call = read_bridge_call(R"({"cmd":"detect_lang","args":{"text":"abc \ud800 def"}})");
    ASSERT_TRUE(call) << call.error();
    EXPECT_EQ(call->command, "detect_lang");
    EXPECT_EQ(call->args["text"], "abc \xEF\xBF\xBD def");
}

TEST(BridgeCall, ArgumentsThatAreNoObjectAreEmpty)
{
    for (const char* text : {R"({"cmd":"x"})", R"({"cmd":"x","args":null})", R"({"cmd":"x","args":[1]})"}) {
        auto call = read_bridge_call(text);
        ASSERT_TRUE(call) << text;
        EXPECT_EQ(call->args, nlohmann::ordered_json::object()) << text;
    }
}

TEST(BridgeCall, UnreadableCallsSayWhy)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "the call could not be read: it is not JSON text"},
        {R"({"cmd":"x")", "the call could not be read: it is not JSON text"},
        {"[\"x\"]", "the call could not be read: it names no command"},
        {R"({"args":{}})", "the call could not be read: it names no command"},
        {R"({"cmd":7})", "the call could not be read: it names no command"},
    };
    for (const auto& c : cases) {
        auto call = read_bridge_call(c.text);
        ASSERT_FALSE(call) << c.text;
        EXPECT_EQ(call.error(), c.error) << c.text;
    }
}

} // namespace
