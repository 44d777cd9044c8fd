// Which model speaks a text, the speed clamp, and the wire form of the
// download progress record.
#include "tts/download_progress.h"
#include "tts/model_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using tts::ModelKind;

// A refused row needs no message of its own, because the expected error is built from lang.
struct ChoiceCase {
    std::string text;
    std::string lang;
    std::optional<ModelKind> kind;  // none: the language error
};

class ModelForText : public testing::TestWithParam<ChoiceCase> {};

// One ideograph anywhere in the text decides for Zh, whatever the language: "你好" with "en" gives
// Zh. A text without one is judged by its language code, which must match exactly, case and spaces
// included, so "EN" and " en" are refused.
TEST_P(ModelForText, ChoosesByIdeographThenByWholeLanguageCode)
{
    const auto& c = GetParam();
    auto kind = tts::model_for_text(c.text, c.lang);
    if (c.kind) {
        ASSERT_TRUE(kind.ok()) << kind.error();
        EXPECT_EQ(*kind, *c.kind);
    } else {
        ASSERT_FALSE(kind.ok());
        // The message repeats the code as it was given; with an empty code it ends in a colon and
        // a space.
        EXPECT_EQ(kind.error(), "local TTS does not support language: " + c.lang);
    }
}

// Kana and Hangul do not count as ideographs: "ひらがな" with "ja" is refused, while one added "漢"
// turns it into Zh. The edge rows use "x", a code that is refused by itself, so a code point just
// outside a range shows up as the error and not as some model.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelForText,
    testing::Values(ChoiceCase{"hello", "en", ModelKind::En}, ChoiceCase{"\u200b", "en", ModelKind::En},
                    ChoiceCase{"hello", "zh-Hans", ModelKind::Zh}, ChoiceCase{"hello", "zh-Hant", ModelKind::Zh},
                    ChoiceCase{"hello", "yue", ModelKind::Zh}, ChoiceCase{"hello", "lzh", ModelKind::Zh},
                    ChoiceCase{"hello", "zh", std::nullopt}, ChoiceCase{"hello", "EN", std::nullopt},
                    ChoiceCase{"hello", "en-US", std::nullopt}, ChoiceCase{"hello", "", std::nullopt},
                    ChoiceCase{"hello", " en", std::nullopt},
                    ChoiceCase{"你好", "en", ModelKind::Zh}, ChoiceCase{"bonjour 中", "fr", ModelKind::Zh},
                    ChoiceCase{"ひらがな", "ja", std::nullopt}, ChoiceCase{"ひらがな漢", "ja", ModelKind::Zh},
                    ChoiceCase{"안녕하세요", "ko", std::nullopt},
                    // The edges of the ideograph ranges, inside and just outside.
                    ChoiceCase{"\u3400", "x", ModelKind::Zh}, ChoiceCase{"\u4dbf", "x", ModelKind::Zh},
                    ChoiceCase{"\u4dc0", "x", std::nullopt}, ChoiceCase{"\u9fff", "x", ModelKind::Zh},
                    ChoiceCase{"\ua000", "x", std::nullopt}, ChoiceCase{"\ufaff", "x", ModelKind::Zh},
                    ChoiceCase{"\ufb00", "x", std::nullopt}, ChoiceCase{"\U00020000", "x", ModelKind::Zh},
                    ChoiceCase{"\U0002fa1f", "x", ModelKind::Zh}, ChoiceCase{"\U0002fa20", "x", std::nullopt},
                    ChoiceCase{"\U00030000", "x", std::nullopt}));

// Exact float comparison works here because the clamp gives back either a bound or the input
// unchanged: 2.5 becomes 2.0, 1.0 stays 1.0. Infinity is handled like other values above the
// range.
TEST(ClampSpeed, KeepsTheRangeWithBothBoundsInclusive)
{
    EXPECT_EQ(tts::clamp_speed(0.0f), 0.1f);
    EXPECT_EQ(tts::clamp_speed(-1.0f), 0.1f);
    EXPECT_EQ(tts::clamp_speed(0.1f), 0.1f);
    EXPECT_EQ(tts::clamp_speed(1.0f), 1.0f);
    EXPECT_EQ(tts::clamp_speed(2.0f), 2.0f);
    EXPECT_EQ(tts::clamp_speed(2.5f), 2.0f);
    EXPECT_EQ(tts::clamp_speed(std::numeric_limits<float>::infinity()), 2.0f);
}

// Comparing the whole text pins what a comparison of parsed objects would miss: the order of the
// keys, the absence of spaces, 0.0 keeping its decimal, and an absent message written as null, not
// left out.
TEST(DownloadProgress, IsCompactWithEveryKeyInOrder)
{
    tts::TtsDownloadProgress downloading{"zh", 0, 0, 0.0, tts::DownloadPhase::Downloading, std::nullopt};
    EXPECT_EQ(tts::to_json(downloading).dump(),
              R"({"lang":"zh","downloaded":0,"total":0,"bytesPerSecond":0.0,"phase":"downloading","message":null})");

    // The largest 64-bit count must come out digit for digit; passing it through a double or a
    // signed integer would change it.
    tts::TtsDownloadProgress largest{"en", std::numeric_limits<std::uint64_t>::max(), 319625534, 1.0,
                                     tts::DownloadPhase::Ready, std::nullopt};
    EXPECT_EQ(tts::to_json(largest).dump(),
              R"({"lang":"en","downloaded":18446744073709551615,"total":319625534,"bytesPerSecond":1.0,)"
              R"("phase":"ready","message":null})");

    // In the raw string below, the backslashes are part of the expected JSON: the quotes and the
    // newline of the message must be escaped.
    tts::TtsDownloadProgress failed{"en", 0, 0, 0.0, tts::DownloadPhase::Error, "download en TTS model: \"x\"\n"};
    EXPECT_EQ(tts::to_json(failed).dump(),
              R"({"lang":"en","downloaded":0,"total":0,"bytesPerSecond":0.0,"phase":"error",)"
              R"("message":"download en TTS model: \"x\"\n"})");

    tts::TtsDownloadProgress extracting{"zh", 5, 5, 1234.5678, tts::DownloadPhase::Extracting, std::nullopt};
    EXPECT_EQ(tts::to_json(extracting)["bytesPerSecond"].dump(), "1234.5678");
    EXPECT_EQ(tts::to_json(extracting)["phase"], "extracting");
}

} // namespace
