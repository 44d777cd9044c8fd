// The command that speaks a piece of text with an offline model and answers
// the Base64 text of its WAV file: the text is trimmed of Unicode white space,
// the model chosen from it and the page's language code, the model's engine
// obtained (downloading the model on its first use), the speed clamped to
// 0.1 .. 2.0 and the synthesis run on the blocking pool. An empty text or an
// unsupported language code is answered before any engine is asked for.
#pragma once

#include "base/result.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <string>

namespace tts {

// Errors: "no speakable text", "local TTS does not support language: <lang>",
// the texts of ensure_engine and of the synthesis job, unchanged.
asio::awaitable<base::Result<std::string>> synthesize_local_tts(std::string text, std::string lang, float rate);

// Runs synthesize_local_tts as a task of the async runtime that nobody
// cancels; `answer` gets its result exactly once, on a worker thread. A task
// that fails by an exception is reported as a panic and answered
// "synthesize TTS task failed: task panicked".
using SpeechAnswer = std::function<void(base::Result<std::string>)>;
void spawn_synthesize_local_tts(std::string text, std::string lang, float rate, SpeechAnswer answer);

} // namespace tts
