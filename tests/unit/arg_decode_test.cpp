#include "main/arg_decode.h"

#include "main/command_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using nlohmann::json;

const quolva::Command& command(std::string_view name)
{
    for (const auto& c : quolva::commands())
        if (c.name == name)
            return c;
    throw std::runtime_error("no command " + std::string(name));
}

struct Refusal {
    const char* command;
    const char* args;  // JSON text
    const char* error;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.command << " " << r.args; }

class RefusedArgs : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedArgs, NameTheKeyTheCommandAndTheReason)
{
    const auto& c = GetParam();
    auto decoded = quolva::decode_args(command(c.command), json::parse(c.args));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArgs,
    testing::Values(
        Refusal{"fetch_stream", R"({"id":"1","url":"http://x"})",
                "invalid args `optionsStr` for command `fetch_stream`: command fetch_stream missing required key "
                "optionsStr"},
        // The first missing key in the command's order is the one reported.
        Refusal{"fetch_stream", R"({"optionsStr":"{}"})",
                "invalid args `id` for command `fetch_stream`: command fetch_stream missing required key id"},
        Refusal{"fetch_stream", "null",
                "invalid args `id` for command `fetch_stream`: command fetch_stream missing required key id"},
        Refusal{"cut_image", "[1,2,3,4]",
                "invalid args `left` for command `cut_image`: command cut_image missing required key left"},
        Refusal{"write_to_input", R"({"text":null})",
                "invalid args `text` for command `write_to_input`: invalid type: null, expected a string"},
        Refusal{"write_to_input", R"({"text":true})",
                "invalid args `text` for command `write_to_input`: invalid type: boolean `true`, expected a string"},
        Refusal{"detect_lang", R"({"text":12})",
                "invalid args `text` for command `detect_lang`: invalid type: integer `12`, expected a string"},
        Refusal{"detect_lang", R"({"text":["a"]})",
                "invalid args `text` for command `detect_lang`: invalid type: sequence, expected a string"},
        Refusal{"log_perf_line", R"({"line":{"a":1}})",
                "invalid args `line` for command `log_perf_line`: invalid type: map, expected a string"},
        Refusal{"screenshot", R"({"x":"abc","y":1})",
                "invalid args `x` for command `screenshot`: invalid type: string \"abc\", expected i32"},
        Refusal{"screenshot", R"({"x":"say \"hi\"\n","y":1})",
                R"(invalid args `x` for command `screenshot`: invalid type: string "say \"hi\"\n", expected i32)"},
        Refusal{"screenshot", R"({"x":1,"y":1.5})",
                "invalid args `y` for command `screenshot`: invalid type: floating point `1.5`, expected i32"},
        Refusal{"screenshot", R"({"x":2147483648,"y":0})",
                "invalid args `x` for command `screenshot`: invalid value: integer `2147483648`, expected i32"},
        Refusal{"screenshot", R"({"x":-2147483649,"y":0})",
                "invalid args `x` for command `screenshot`: invalid value: integer `-2147483649`, expected i32"},
        Refusal{"screenshot", R"({"x":null,"y":0})",
                "invalid args `x` for command `screenshot`: invalid type: null, expected i32"},
        Refusal{"cut_image", R"({"left":-5,"top":0,"width":1,"height":1})",
                "invalid args `left` for command `cut_image`: invalid value: integer `-5`, expected u32"},
        Refusal{"cut_image", R"({"left":0,"top":0,"width":4294967296,"height":1})",
                "invalid args `width` for command `cut_image`: invalid value: integer `4294967296`, expected u32"},
        Refusal{"synthesize_local_tts", R"({"text":"hi","lang":"en","rate":"fast"})",
                "invalid args `rate` for command `synthesize_local_tts`: invalid type: string \"fast\", expected f32"},
        Refusal{"synthesize_local_tts", R"({"text":"hi","lang":"en","rate":null})",
                "invalid args `rate` for command `synthesize_local_tts`: invalid type: null, expected f32"}));

TEST(DecodedArgs, ReadEachValueByKeyAndIgnoreOtherKeys)
{
    auto shot = quolva::decode_args(command("screenshot"), json::parse(R"({"y":7,"x":-5,"extra":"ignored"})"));
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_EQ(shot->i32("x"), -5);
    EXPECT_EQ(shot->i32("y"), 7);

    auto cut = quolva::decode_args(command("cut_image"),
                                       json::parse(R"({"left":0,"top":4294967295,"width":3,"height":4})"));
    ASSERT_TRUE(cut.ok()) << cut.error();
    EXPECT_EQ(cut->u32("top"), std::numeric_limits<std::uint32_t>::max());

    auto fetch = quolva::decode_args(command("fetch_stream"),
                                         json::parse(R"({"id":"r1","url":"https://h/","optionsStr":"{}","x":null})"));
    ASSERT_TRUE(fetch.ok()) << fetch.error();
    EXPECT_EQ(fetch->text("optionsStr"), "{}");
}

TEST(DecodedArgs, AFloatTakesAnyNumber)
{
    struct Case {
        const char* rate;
        float expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (auto c : {Case{"1", 1.0f}, Case{"1.25", 1.25f}, Case{"-3", -3.0f}, Case{"1e300", inf}, Case{"-1e300", -inf}}) {
        auto args = json::parse(std::string(R"({"text":"t","lang":"en","rate":)") + c.rate + "}");
        auto tts = quolva::decode_args(command("synthesize_local_tts"), args);
        ASSERT_TRUE(tts.ok()) << tts.error();
        EXPECT_EQ(tts->f32("rate"), c.expected) << c.rate;
    }
}

TEST(DecodedArgs, CommandsWithoutArgumentsTakeAnything)
{
    for (const char* args : {"null", "{}", R"({"a":1})", "[]"})
        EXPECT_TRUE(quolva::decode_args(command("get_update_result"), json::parse(args)).ok()) << args;
}

} // namespace
