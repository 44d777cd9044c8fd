/*
 * Runs one text through the speech library and turns the resulting floats into Base64 WAV text.
 * synthesis_job() moves its inputs into a blocking job that calls synthesize(), which generates
 * under the engine's lock, copies the samples and shapes them before encoding.
 */
#include "tts/synthesis.h"

#include "tts/blocking_job.h"
#include "tts/wav.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tts {
namespace {

using GeneratedAudio =
    std::unique_ptr<const SherpaOnnxGeneratedAudio, decltype(&SherpaOnnxDestroyOfflineTtsGeneratedAudio)>;

GeneratedAudio generate(const OfflineTts& tts, const std::string& text, float speed)
{
    const SherpaOnnx& library = tts.library();
    auto config = generation_config(speed);
    const SherpaOnnxGeneratedAudio* audio = nullptr;
    try {
        audio = library.generate_with_config(tts.handle(), text.c_str(), &config, nullptr, nullptr);
    } catch (...) {
        // The library throws on some inputs its model cannot take; that is no
        // audio, not the end of the process.
        audio = nullptr;
    }
    // A null `audio` is fine here: unique_ptr does not call its deleter for null.
    return GeneratedAudio(audio, library.destroy_generated_audio);
}

} // namespace

SherpaOnnxGenerationConfig generation_config(float speed)
{
    // The braces zero every field, so the reference audio and text left unset below are null with
    // length 0.
    SherpaOnnxGenerationConfig config{};
    config.silence_scale = 0.2f;
    config.speed = speed;
    config.sid = 0;
    config.num_steps = 5;
    config.extra = "{}";
    return config;
}

base::Result<std::string> synthesize(const std::string& text, const EngineHandle& engine, float speed)
{
    // The text is passed as a C string, which would end at the first NUL and drop the rest.
    if (text.find('\0') != std::string::npos)
        return base::make_error("TTS text holds a NUL character, which the speech library cannot take");
    std::lock_guard hold(engine->lock);
    // Declared after the lock, so it is destroyed first and the audio is freed while the lock is
    // still held.
    GeneratedAudio audio = generate(engine->tts, text, speed);
    if (!audio || !audio->samples || audio->n <= 0)
        return base::make_error("TTS produced no audio");
    // The library's samples are const, and the two steps below change them in place.
    std::vector<float> samples(audio->samples, audio->samples + audio->n);
    normalise_peak(samples);
    apply_fades(samples, audio->sample_rate);
    return base64_encode(encode_wav(samples, audio->sample_rate));
}

asio::awaitable<base::Result<std::string>> synthesis_job(std::string text, EngineHandle engine, float speed)
{
    return run_blocking_job<std::string>("synthesize TTS task failed",
                                         [text = std::move(text), engine = std::move(engine), speed] {
                                             return synthesize(text, engine, speed);
                                         });
}

} // namespace tts
