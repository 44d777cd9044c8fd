// Speaking one piece of text with a loaded engine: the engine's lock is held
// from generation until the generated audio is freed, the samples are
// normalised and faded, and the answer is the Base64 text of their WAV file.
// synthesize() blocks for the whole synthesis; coroutines await
// synthesis_job(), which runs it on the blocking pool.
#pragma once

#include "base/result.h"
#include "tts/engine_cache.h"

#include <asio/awaitable.hpp>

#include <string>

namespace tts {

// The generation settings of every synthesis: speaker 0, the given speed,
// silence scale 0.2, 5 steps, no reference audio or text, no extra settings.
SherpaOnnxGenerationConfig generation_config(float speed);

// Fails with "TTS produced no audio" when the library gives nothing (or
// throws), and refuses a text holding a NUL character, which the library
// cannot be given, without calling it.
base::Result<std::string> synthesize(const std::string& text, const EngineHandle& engine, float speed);

// synthesize() on the blocking pool; a job that panicked answers
// "synthesize TTS task failed: task panicked".
asio::awaitable<base::Result<std::string>> synthesis_job(std::string text, EngineHandle engine, float speed);

} // namespace tts
