// Real synthesis through the speech library with the tiny generated models
// (tests/tts_models), installed in a fresh data folder for each test.
#include "tts/engine.h"
#include "tts/engine_cache.h"
#include "tts/synthesis.h"

#include "shell/runtime.h"
#include "tts_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

namespace {

namespace fs = std::filesystem;
using tts::ModelKind;

// The header fields and samples read from one answer. It keeps its zero defaults when the answer
// is too short to hold a header, so later checks on it fail instead of passing by chance.
struct Wav {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint32_t byte_rate = 0;
    std::uint16_t bits = 0;
    std::uint32_t riff_size = 0;
    std::uint32_t data_size = 0;
    std::vector<std::int16_t> samples;
};

// Decodes the Base64 answer and reads the WAV file out of it; fails the test
// when the text or the file's framing is malformed.
Wav decode_wav(const std::string& base64)
{
    // This has to be checked on the text itself, because GLib's decoder skips characters outside
    // the Base64 alphabet and would hide a line break.
    EXPECT_EQ(base64.find_first_of("\r\n"), std::string::npos);
    gsize size = 0;
    guchar* raw = g_base64_decode(base64.c_str(), &size);
    std::vector<std::uint8_t> b(raw, raw + size);
    g_free(raw);
    Wav wav;
    // The reads below use fixed offsets up to byte 43, so a shorter answer has to leave here or
    // they would run past the buffer.
    if (b.size() < 44) {
        ADD_FAILURE() << "only " << b.size() << " bytes";
        return wav;
    }
    // WAV numbers are little-endian: the bytes 44 AC (hex) give 0xAC44, which is 44100. The 32-bit
    // reader joins two such halves, the low one first.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    auto tag = [&](std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
    EXPECT_EQ(tag(0), "RIFF");
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    // A 16-byte format chunk is what puts the data tag at 36: 12 bytes of RIFF header, 8 of chunk
    // header and 16 of content.
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(u16(32), 2u);
    wav.riff_size = u32(4);
    wav.format = u16(20);
    wav.channels = u16(22);
    wav.sample_rate = u32(24);
    wav.byte_rate = u32(28);
    wav.bits = u16(34);
    wav.data_size = u32(40);
    // The data must fill the rest of the file exactly, so an extra chunk or a pad byte after it
    // fails here.
    EXPECT_EQ(b.size(), 44u + wav.data_size);
    // The bound on at + 1 drops an odd last byte instead of reading beyond the end.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(u16(at)));
    return wav;
}

// Checks that the audio is mono 16-bit PCM at the given rate and shows the marks of both
// processing steps: silent ends from the fades and a peak near 95 % from the normalising. A failed
// ASSERT leaves this helper but not the calling test.
void expect_spoken_audio(const Wav& wav, std::uint32_t sample_rate)
{
    EXPECT_EQ(wav.format, 1u);
    EXPECT_EQ(wav.channels, 1u);
    EXPECT_EQ(wav.bits, 16u);
    EXPECT_EQ(wav.sample_rate, sample_rate);
    EXPECT_EQ(wav.byte_rate, sample_rate * 2);
    // front() and back() below need samples to exist, so this one must stop the helper.
    ASSERT_GT(wav.samples.size(), 1000u);
    EXPECT_EQ(wav.data_size, 2 * wav.samples.size());
    // The RIFF size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36.
    EXPECT_EQ(wav.riff_size, 36 + wav.data_size);
    EXPECT_EQ(wav.samples.front(), 0);
    EXPECT_EQ(wav.samples.back(), 0);
    int peak = 0;
    for (auto s : wav.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The target is 31128.65 with about 164 to either side, so a peak from 30965 to 31292 passes.
    EXPECT_NEAR(peak, 0.95 * 32767, 0.005 * 32767);
}

// GoogleTest builds a new fixture object for each test, so a test may delete or overwrite model
// files without disturbing the next one.
class TinyModels : public testing::Test {
protected:
    // The runtime must be up before load() can await anything. The parameterised suites below
    // inherit this step, so init() can run several times in one process and has to succeed each
    // time.
    static void SetUpTestSuite() { ASSERT_TRUE(shell::runtime::init()); }

    // Creates the kind's engine on the blocking pool, as loading does.
    tts::EngineHandle load(ModelKind kind)
    {
        // A failed creation is recorded as a test failure and gives a null handle, which callers
        // must check before they speak.
        auto engine = tts_test::await_on_runtime(tts::engine_creation_job(kind, data_.root()));
        if (!engine.ok()) {
            ADD_FAILURE() << engine.error();
            return nullptr;
        }
        return std::make_shared<tts::SharedEngine>(std::move(*engine));
    }

    // Runs the synthesis directly on the calling thread. An error is recorded and becomes an empty
    // string, which decode_wav then reports as too short.
    static std::string speak(const tts::EngineHandle& engine, const std::string& text, float speed = 1.0f)
    {
        auto answer = tts::synthesize(text, engine, speed);
        if (!answer.ok()) {
            ADD_FAILURE() << text << ": " << answer.error();
            return {};
        }
        return *answer;
    }

    fs::path folder(ModelKind kind) const { return tts::model_folder(kind, data_.root()); }

    tts_test::FreshDataFolder data_;
};

// One text, the model that speaks it and the rate expected in the WAV header. The rate follows the
// model, not the language: the mixed Chinese and English text still expects 44100.
struct SpeechCase {
    const char* name;
    ModelKind kind;
    const char* text;
    std::uint32_t sample_rate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would print the raw bytes of the case.
void PrintTo(const SpeechCase& c, std::ostream* os) { *os << c.name; }

class SpokenTexts : public TinyModels, public testing::WithParamInterface<SpeechCase> {};

// Takes the coroutine route through synthesis_job, while the other tests call synthesize directly.
// The presence check comes first so that a failed installation is not mistaken for a failed load.
TEST_P(SpokenTexts, ComeBackAsNormalisedFadedWav)
{
    ASSERT_TRUE(tts::model_present(GetParam().kind, data_.root()));
    auto engine = load(GetParam().kind);
    ASSERT_TRUE(engine);
    auto answer = tts_test::await_on_runtime(tts::synthesis_job(GetParam().text, engine, 1.0f));
    ASSERT_TRUE(answer.ok()) << answer.error();
    expect_spoken_audio(decode_wav(*answer), GetParam().sample_rate);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Models, SpokenTexts,
    testing::Values(SpeechCase{"ChineseWithTheMeloModel", ModelKind::Zh, "你好世界，今天天气很好。", 44100},
                    SpeechCase{"MixedWithTheMeloModel", ModelKind::Zh, "你好 hello world", 44100},
                    SpeechCase{"EnglishWithTheKokoroModel", ModelKind::En, "Hello world. This is a test.", 24000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TinyModels, SpeedTwoHalvesTheMeloModelsSampleCount)
{
    auto engine = load(ModelKind::Zh);
    ASSERT_TRUE(engine);
    auto normal = decode_wav(speak(engine, "你好 hello world", 1.0f));
    auto fast = decode_wav(speak(engine, "你好 hello world", 2.0f));
    // Two empty results would satisfy the equality below, since 0 equals 2 * 0.
    ASSERT_GT(fast.samples.size(), 0u);
    EXPECT_EQ(normal.samples.size(), 2 * fast.samples.size());
}

// Overwrites the model file but leaves it in place, so the presence check still passes and the
// refusal must come from loading the content. The direct call and the pooled job must report the
// same error.
TEST_F(TinyModels, AGarbageModelFailsToLoadAndTheProcessLives)
{
    auto model = folder(ModelKind::Zh) / "model.onnx";
    tts_test::write_file(model, "this is not an onnx graph\x01\x02\x03");
    ASSERT_TRUE(tts::model_present(ModelKind::Zh, data_.root()));
    auto direct = tts::create_engine(ModelKind::Zh, data_.root());
    ASSERT_FALSE(direct.ok());
    EXPECT_EQ(direct.error(), "failed to load zh TTS model");
    auto pooled = tts_test::await_on_runtime(tts::engine_creation_job(ModelKind::Zh, data_.root()));
    ASSERT_FALSE(pooled.ok());
    EXPECT_EQ(pooled.error(), "failed to load zh TTS model");
    // Still alive, and the other model loads and speaks.
    auto english = load(ModelKind::En);
    ASSERT_TRUE(english);
    expect_spoken_audio(decode_wav(speak(english, "Still here.")), 24000);
}

struct MissingCase {
    const char* name;
    ModelKind kind;
    // A path inside the model folder, naming either a file or a whole directory.
    const char* removed;
    bool still_present;  // what model_present says afterwards
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingFiles : public TinyModels, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingFiles, AreNotPresentOrFailTheLoad)
{
    const auto& c = GetParam();
    // remove_all takes a single file as well as the phoneme directory, so one call serves every
    // case.
    fs::remove_all(folder(c.kind) / c.removed);
    // The presence check does not notice missing phoneme data. That case still counts as present,
    // and engine creation has to refuse it.
    EXPECT_EQ(tts::model_present(c.kind, data_.root()), c.still_present);
    auto engine = tts::create_engine(c.kind, data_.root());
    ASSERT_FALSE(engine.ok());
    EXPECT_EQ(engine.error(), "failed to load " + std::string(tts::model_label(c.kind)) + " TTS model");
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFiles,
    testing::Values(MissingCase{"MeloModel", ModelKind::Zh, "model.onnx", false},
                    MissingCase{"MeloTokens", ModelKind::Zh, "tokens.txt", false},
                    MissingCase{"KokoroModel", ModelKind::En, "model.onnx", false},
                    MissingCase{"KokoroTokens", ModelKind::En, "tokens.txt", false},
                    MissingCase{"KokoroPhonemeData", ModelKind::En, "espeak-ng-data", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each engine has its own lock, so the two threads can be inside the speech library together. The
// counter is atomic because both threads add to it.
TEST_F(TinyModels, TwoEnginesSynthesiseOnTwoThreadsTwentyTimesEach)
{
    auto chinese = load(ModelKind::Zh);
    auto english = load(ModelKind::En);
    ASSERT_TRUE(chinese && english);
    std::atomic<int> failures{0};
    auto speak_twenty = [&](tts::EngineHandle engine, std::string text, std::uint32_t rate) {
        for (int i = 0; i < 20; ++i) {
            // The speed climbs from 1.0 to 1.95 over the twenty rounds, so the calls differ in
            // length.
            auto answer = tts::synthesize(text, engine, 1.0f + 0.05f * i);
            if (!answer.ok() || decode_wav(*answer).sample_rate != rate)
                ++failures;
        }
    };
    std::thread zh(speak_twenty, chinese, "你好世界。", 44100u);
    std::thread en(speak_twenty, english, "Hello world.", 24000u);
    zh.join();
    en.join();
    EXPECT_EQ(failures.load(), 0);
}

// Compares whole Base64 answers with one made before the threads start. This relies on the model
// giving the same audio for the same text, so any mixing of the two calls shows up as a mismatch.
TEST_F(TinyModels, OneEngineSharedByTwoThreadsSpeaksOneTextAtATime)
{
    auto engine = load(ModelKind::Zh);
    ASSERT_TRUE(engine);
    const std::string expected = speak(engine, "今天天气很好");
    std::atomic<int> mismatches{0};
    auto repeat = [&] {
        for (int i = 0; i < 10; ++i)
            if (tts::synthesize("今天天气很好", engine, 1.0f).value() != expected)
                ++mismatches;
    };
    std::thread a(repeat), b(repeat);
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(TinyModels, ATextWithANulIsRefusedAndTheEngineStaysUsable)
{
    auto engine = load(ModelKind::En);
    ASSERT_TRUE(engine);
    // The length 11 is needed: built from the bare literal, the string would end at the NUL and
    // hold just "Hello".
    auto refused = tts::synthesize(std::string("Hello\0world", 11), engine, 1.0f);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "TTS text holds a NUL character, which the speech library cannot take");
    // A refusal that kept the lock would block the next synthesis. The lock is given back at once
    // so that speak() can take it.
    ASSERT_TRUE(engine->lock.try_lock()) << "the engine lock was released";
    engine->lock.unlock();
    expect_spoken_audio(decode_wav(speak(engine, "Hello world.")), 24000);
}

// A text that yields no samples must come back as an error rather than a WAV file without sound,
// and the engine must still speak afterwards.
TEST_F(TinyModels, ATextTheModelCannotSpeakProducesNoAudio)
{
    auto engine = load(ModelKind::Zh);
    ASSERT_TRUE(engine);
    for (const char* unspeakable : {"😀", "@@@"}) {
        auto answer = tts::synthesize(unspeakable, engine, 1.0f);
        ASSERT_FALSE(answer.ok()) << unspeakable;
        EXPECT_EQ(answer.error(), "TTS produced no audio");
    }
    expect_spoken_audio(decode_wav(speak(engine, "你好")), 44100);
}

TEST_F(TinyModels, TheCacheHandsOutTheStoredEngine)
{
    auto& cache = tts::ENGINES();
    // Expects empty slots at the start, so a test running earlier in the same process must not
    // store an engine in this cache.
    EXPECT_EQ(cache.look_up(ModelKind::Zh), nullptr);
    auto engine = load(ModelKind::Zh);
    ASSERT_TRUE(engine);
    cache.store(ModelKind::Zh, engine);
    EXPECT_EQ(cache.look_up(ModelKind::Zh), engine);
    EXPECT_EQ(cache.look_up(ModelKind::En), nullptr);
    // With the model files gone, the handle can speak only if the cache returns the engine in
    // memory instead of loading it again.
    fs::remove_all(folder(ModelKind::Zh));
    auto again = cache.look_up(ModelKind::Zh);
    expect_spoken_audio(decode_wav(speak(again, "你好")), 44100);

    // A replaced engine lives on for whoever still holds it.
    std::weak_ptr<tts::SharedEngine> old = engine;
    // Any other engine would do to push out the old one, so the English engine goes into the
    // Chinese slot. The old engine then has two owners left, engine and again, and must expire
    // when the second lets go. That also proves the cache kept no reference to it.
    cache.store(ModelKind::Zh, load(ModelKind::En));
    engine.reset();
    EXPECT_FALSE(old.expired());
    again.reset();
    EXPECT_TRUE(old.expired());
}

// Speed is the one setting taken from the caller. No reference voice is given, so its pointers are
// null and its lengths zero.
TEST(GenerationConfig, HoldsTheFixedSettingsAndTheSpeed)
{
    auto config = tts::generation_config(1.5f);
    EXPECT_FLOAT_EQ(config.silence_scale, 0.2f);
    EXPECT_FLOAT_EQ(config.speed, 1.5f);
    EXPECT_EQ(config.sid, 0);
    EXPECT_EQ(config.reference_audio, nullptr);
    EXPECT_EQ(config.reference_audio_len, 0);
    EXPECT_EQ(config.reference_sample_rate, 0);
    EXPECT_EQ(config.reference_text, nullptr);
    EXPECT_EQ(config.num_steps, 5);
    EXPECT_STREQ(config.extra, "{}");
}

} // namespace
