// The "tts-download-progress" event: one record per step of a model download,
// sent to every window and to native listeners. Its payload is a compact JSON
// object with the keys lang, downloaded, total, bytesPerSecond, phase and
// message, in this order; the rate is always written with a fraction or an
// exponent (0.0), and message is null outside the phase "error".
#pragma once

#include "tts/model_files.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tts {

inline constexpr const char* kDownloadProgressEvent = "tts-download-progress";

enum class DownloadPhase { Downloading, Extracting, Ready, Error };

struct TtsDownloadProgress {
    std::string_view lang;  // the model's label, "zh" or "en"
    std::uint64_t downloaded = 0;
    std::uint64_t total = 0;  // 0 when the size was not announced
    double bytes_per_second = 0.0;
    DownloadPhase phase = DownloadPhase::Downloading;
    std::optional<std::string> message;
};

nlohmann::ordered_json to_json(const TtsDownloadProgress& record);

// Sends one record for the kind's model. A record that cannot be sent is
// dropped: the download goes on regardless.
void emit_download_progress(ModelKind kind, std::uint64_t downloaded, std::uint64_t total, DownloadPhase phase,
                            double bytes_per_second, std::optional<std::string> message = std::nullopt);

} // namespace tts
