/*
 * Turns one step of a model download into a JSON object and sends it on the event bus.
 * emit_download_progress builds the record, to_json lays out its keys, and an exception from
 * either step stops here.
 */
#include "tts/download_progress.h"

#include "shell/event_bus.h"

namespace tts {
namespace {

const char* phase_text(DownloadPhase phase)
{
    switch (phase) {
    case DownloadPhase::Downloading: return "downloading";
    case DownloadPhase::Extracting: return "extracting";
    case DownloadPhase::Ready: return "ready";
    case DownloadPhase::Error: return "error";
    }
    return "error";
}

} // namespace

nlohmann::ordered_json to_json(const TtsDownloadProgress& record)
{
    // ordered_json keeps keys in insertion order, so the order of these assignments is the order
    // in the payload.
    nlohmann::ordered_json payload;
    payload["lang"] = record.lang;
    payload["downloaded"] = record.downloaded;
    payload["total"] = record.total;
    payload["bytesPerSecond"] = record.bytes_per_second;
    payload["phase"] = phase_text(record.phase);
    payload["message"] = record.message ? nlohmann::ordered_json(*record.message) : nlohmann::ordered_json(nullptr);
    return payload;
}

void emit_download_progress(ModelKind kind, std::uint64_t downloaded, std::uint64_t total, DownloadPhase phase,
                            double bytes_per_second, std::optional<std::string> message)
{
    // The initialiser follows the struct's fields, where the rate comes before the phase, unlike
    // in the parameter list.
    TtsDownloadProgress record{model_label(kind), downloaded, total, bytes_per_second, phase, std::move(message)};
    try {
        shell::events::emit(kDownloadProgressEvent, to_json(record));
    } catch (...) {
        // A message that is not valid UTF-8 cannot be written as JSON; the
        // download does not depend on anyone hearing about it.
    }
}

} // namespace tts
