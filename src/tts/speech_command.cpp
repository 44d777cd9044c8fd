/*
 * Takes text through trimming, model choice, engine loading and synthesis, and stops at the first
 * step that fails with that step's error. The callback form runs the same coroutine on the
 * runtime's io context and passes its result to the callback.
 */
#include "tts/speech_command.h"

#include "base/unicode_text.h"
#include "shell/panic.h"
#include "shell/runtime.h"
#include "tts/engine_loading.h"
#include "tts/model_choice.h"
#include "tts/synthesis.h"

#include <asio/co_spawn.hpp>

#include <exception>
#include <memory>

namespace tts {
namespace {

asio::awaitable<void> answer_with(std::string text, std::string lang, float rate, std::shared_ptr<SpeechAnswer> answer)
{
    auto spoken = co_await synthesize_local_tts(std::move(text), std::move(lang), rate);
    (*answer)(std::move(spoken));
}

} // namespace

asio::awaitable<base::Result<std::string>> synthesize_local_tts(std::string text, std::string lang, float rate)
{
    // An owned copy, because it is moved into the synthesis job later.
    std::string trimmed(base::trim_white_space(text));
    if (trimmed.empty())
        co_return base::make_error("no speakable text");
    // Chosen before an engine is requested, so an unsupported language loads nothing.
    auto kind = model_for_text(trimmed, lang);
    if (!kind)
        co_return base::make_error(kind.error());
    auto engine = co_await ensure_engine(*kind);
    if (!engine)
        co_return base::make_error(engine.error());
    co_return co_await synthesis_job(std::move(trimmed), std::move(*engine), clamp_speed(rate));
}

void spawn_synthesize_local_tts(std::string text, std::string lang, float rate, SpeechAnswer answer)
{
    // Both the coroutine and its completion handler need the callback, so they share one.
    auto shared = std::make_shared<SpeechAnswer>(std::move(answer));
    asio::co_spawn(shell::runtime::io(), answer_with(std::move(text), std::move(lang), rate, shared),
                   [shared](std::exception_ptr failure) {
                       if (!failure)
                           return;
                       // The exception is thrown again inside the guard so that it is reported
                       // before the error is answered.
                       shell::run_guarded([&] { std::rethrow_exception(failure); });
                       (*shared)(base::make_error("synthesize TTS task failed: task panicked"));
                   });
}

} // namespace tts
