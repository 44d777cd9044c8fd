/*
 * Checks the steps that turn float samples into a Base64 WAV answer: peak normalising, fades at
 * both ends, 16-bit encoding and the Base64 text. The first two change the samples in place, while
 * the encoders return new data. Tables of cases drive the normalising and fade tests, and small
 * readers pick numbers and tags out of the encoded header at fixed offsets. The tests need neither
 * a speech model nor the async runtime.
 */
#include "tts/wav.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// NaN never equals itself, so an expected NaN has to be tested with isnan rather than compared.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct NormaliseCase {
    const char* name;
    std::vector<float> in;
    std::vector<float> out;  // NaN where a NaN is expected
};

void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }

class Normalise : public testing::TestWithParam<NormaliseCase> {};

// The gain is 0.95 divided by the largest absolute sample, at most 8, and is skipped when it lies
// within about one percent of 1. A peak of 0.5 gives 1.9, so -0.25 becomes -0.475.
TEST_P(Normalise, ScalesThePeakTowardsNinetyFivePercent)
{
    // A copy, because normalise_peak writes into its argument and the parameter is const.
    auto samples = GetParam().in;
    tts::normalise_peak(samples);
    ASSERT_EQ(samples.size(), GetParam().out.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::isnan(GetParam().out[i]))
            EXPECT_TRUE(std::isnan(samples[i])) << i;
        else
            EXPECT_FLOAT_EQ(samples[i], GetParam().out[i]) << i;
    }
}

// A peak of 0.1 would need a gain of 9.5, so the cap of 8 leaves it at 0.8. In the NaN case the
// peak is 0.25 and the gain 3.8, which turns -0.1 into -0.38. Silence has no peak to divide by and
// must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Peaks, Normalise,
    testing::Values(
        NormaliseCase{"HalfPeakGains1_9", {0.5f, -0.25f, 0.1f}, {0.95f, -0.475f, 0.19f}},
        NormaliseCase{"QuietGainIsCappedAt8", {0.1f, -0.05f}, {0.8f, -0.4f}},
        NormaliseCase{"NegativePeakCounts", {0.2f, -0.5f}, {0.38f, -0.95f}},
        NormaliseCase{"LoudAudioIsLowered", {1.0f, -0.5f}, {0.95f, -0.475f}},
        NormaliseCase{"ExactTargetIsLeftAlone", {0.95f, 0.3f}, {0.95f, 0.3f}},
        // 0.95 / 0.9406 = 1.0100 and 0.95 / 0.9595 = 0.9901: inside the band.
        NormaliseCase{"GainJustBelow1_01IsLeftAlone", {0.9406f, 0.5f}, {0.9406f, 0.5f}},
        NormaliseCase{"GainJustAbove0_99IsLeftAlone", {-0.9595f, 0.5f}, {-0.9595f, 0.5f}},
        NormaliseCase{"GainJustOutsideTheBandApplies", {0.9f, 0.45f}, {0.95f, 0.475f}},
        NormaliseCase{"SilenceStays", {0.0f, 0.0f, -0.0f}, {0.0f, 0.0f, -0.0f}},
        NormaliseCase{"OnlyNaNStays", {kNaN, kNaN}, {kNaN, kNaN}},
        NormaliseCase{"NaNDoesNotCountForThePeak", {kNaN, 0.25f, -0.1f}, {kNaN, 0.95f, -0.38f}},
        NormaliseCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FadeCase {
    const char* name;
    std::size_t count;
    std::int32_t rate;
    std::size_t fade;  // the expected ramp length
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class Fades : public testing::TestWithParam<FadeCase> {};

// Fading a constant 1.0 makes each output sample equal to the ramp factor at its position.
TEST_P(Fades, RampBothEndsLinearly)
{
    const auto& c = GetParam();
    std::vector<float> samples(c.count, 1.0f);
    tts::apply_fades(samples, c.rate);
    for (std::size_t j = 0; j < c.count; ++j) {
        // The distance to the nearer end, 0 for the first and the last sample. With 101 samples
        // and a ramp of 50, the middle sample is 50 away and keeps its full level.
        std::size_t from_edge = std::min(j, c.count - 1 - j);
        // An expected ramp of 0 never reaches the division, because no distance is below 0.
        float expected = from_edge < c.fade ? static_cast<float>(from_edge) / static_cast<float>(c.fade) : 1.0f;
        ASSERT_FLOAT_EQ(samples[j], expected) << "sample " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Fades,
    testing::Values(FadeCase{"TwelveMillisecondsAt24kHz", 10000, 24000, 288},
                    FadeCase{"TwelveMillisecondsAt44_1kHz", 10000, 44100, 529},
                    FadeCase{"HundredSamplesFadeHalfEach", 100, 24000, 50},
                    FadeCase{"OddCountKeepsTheMiddle", 101, 24000, 50},
                    FadeCase{"TwoSamplesBothZero", 2, 24000, 1},
                    FadeCase{"OneSampleNoFade", 1, 24000, 0},
                    FadeCase{"NegativeRateNoFade", 1000, -5, 0},
                    FadeCase{"ZeroRateNoFade", 1000, 0, 0},
                    FadeCase{"LowRateRoundsDown", 1000, 100, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The two ramps meet in the middle without reaching full level: samples 49 and 50 are both 49
// steps from their end, so 0.5 becomes 0.49.
TEST(Fades, HundredSamplesEndAtFortyNineFiftieths)
{
    std::vector<float> samples(100, 0.5f);
    tts::apply_fades(samples, 24000);
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[99], 0.0f);
    EXPECT_FLOAT_EQ(samples[49], 0.5f * 49.0f / 50.0f);
    EXPECT_FLOAT_EQ(samples[50], 0.5f * 49.0f / 50.0f);
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The top byte is cast before its shift, since a value of 0x80 or more would not fit a signed
    // int once moved up by 24 bits.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

std::string tag_at(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

// Three samples make 6 data bytes, so the RIFF size is 36 + 6 = 42. The byte rate is 44100 * 2 =
// 88200 for one channel of two bytes.
TEST(EncodeWav, WritesTheHeaderOfMono16BitPcm)
{
    std::vector<float> samples(3, 0.0f);
    auto wav = tts::encode_wav(samples, 44100);
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(tag_at(wav, 0), "RIFF");
    EXPECT_EQ(u32_at(wav, 4), 36u + 6u);
    EXPECT_EQ(tag_at(wav, 8), "WAVE");
    EXPECT_EQ(tag_at(wav, 12), "fmt ");
    EXPECT_EQ(u32_at(wav, 16), 16u);
    EXPECT_EQ(u16_at(wav, 20), 1u);
    EXPECT_EQ(u16_at(wav, 22), 1u);
    EXPECT_EQ(u32_at(wav, 24), 44100u);
    EXPECT_EQ(u32_at(wav, 28), 88200u);
    EXPECT_EQ(u16_at(wav, 32), 2u);
    EXPECT_EQ(u16_at(wav, 34), 16u);
    EXPECT_EQ(tag_at(wav, 36), "data");
    EXPECT_EQ(u32_at(wav, 40), 6u);
}

// Samples are limited to -1..1, multiplied by 32767 and cut toward zero: 0.5 gives 16383.5 and so
// 16383, and -0.5 gives -16383. The lowest 16-bit value, -32768, is therefore never produced.
// Infinities end at the limits and NaN becomes 0.
TEST(EncodeWav, ConvertsSamplesTowardZeroWithOneScaleForBothSigns)
{
    std::vector<std::pair<float, std::int16_t>> cases{
        {1.0f, 32767},  {2.0f, 32767},   {0.5f, 16383},     {-0.5f, -16383}, {-1.0f, -32767},
        {-3.0f, -32767}, {0.00001f, 0}, {-0.00001f, 0},     {kNaN, 0},
        {std::numeric_limits<float>::infinity(), 32767}, {-std::numeric_limits<float>::infinity(), -32767}};
    std::vector<float> samples;
    for (auto [in, out] : cases)
        samples.push_back(in);
    auto wav = tts::encode_wav(samples, 24000);
    ASSERT_EQ(wav.size(), 44 + 2 * cases.size());
    // The reader returns an unsigned value, so the cast is needed to get negative samples back.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(u16_at(wav, 44 + 2 * i)), cases[i].second) << "sample " << cases[i].first;
}

TEST(EncodeWav, OneSampleMakesFortySixBytes)
{
    std::vector<float> one{0.25f};
    EXPECT_EQ(tts::encode_wav(one, 24000).size(), 46u);
}

TEST(Base64, IsPaddedStandardTextWithoutLineBreaks)
{
    // These counts cover all three padding cases: 48 bytes divide evenly by 3, 46 leave one byte
    // over, and 44 leave two.
    for (std::size_t n : {0u, 1u, 2u, 3u, 1000u}) {
        std::vector<float> samples(n, 0.7f);
        auto wav = tts::encode_wav(samples, 24000);
        auto text = tts::base64_encode(wav);
        // Every started group of 3 bytes becomes 4 characters: 44 bytes make 15 groups and 60
        // characters.
        EXPECT_EQ(text.size(), 4 * ((44 + 2 * n + 2) / 3)) << n;
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(text.back() == '=', (44 + 2 * n) % 3 != 0) << n;
        gsize decoded_size = 0;
        guchar* decoded = g_base64_decode(text.c_str(), &decoded_size);
        // Must stop on a mismatch, because memcmp reads wav.size() bytes from the decoded buffer.
        ASSERT_EQ(decoded_size, wav.size());
        EXPECT_EQ(std::memcmp(decoded, wav.data(), wav.size()), 0);
        g_free(decoded);
    }
    // These 24 bits split into the values 62, 63, 62, 63, the two symbols in which standard Base64
    // differs from the URL-safe alphabet.
    const std::uint8_t bytes[] = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(tts::base64_encode(bytes), "+/+/");
}

} // namespace
