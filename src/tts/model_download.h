// Downloading and installing a speech model whose files are missing.
// download_model tries the model's three mirrors in order; each attempt
// streams the archive into "<model name>.tar.bz2.part" under the model root
// while hashing it, checks the digest and installs the model (model_install.h),
// and the archive file is removed after every attempt, whatever its outcome.
// Progress goes to the pages as "tts-download-progress" records: "downloading"
// at the start of an attempt, then at most one every 200 ms plus one when the
// announced size is reached and one at the end for unreported bytes, then
// "extracting" and "ready"; a single "error" record once every mirror failed.
// A mirror that sends nothing for DownloadLimits::stall, or more than it
// announced, is given up for the next one, so the caller's LOAD_LOCK is never
// held forever. The HTTP client follows the user's proxy settings like the
// streamed fetch (else the environment's proxy variables), built for this call.
// Blocking work (file operations, waits for the body, unpacking) runs on the
// runtime's blocking pool; the records are sent from the awaiting coroutine.
#pragma once

#include "base/result.h"
#include "tts/model_files.h"
#include "tts/model_sources.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <filesystem>

namespace tts {

struct DownloadLimits {
    std::chrono::milliseconds stall{std::chrono::seconds(30)};
};

// Errors: "create TTS model directory: <error>", "create TTS download client:
// <error>" (before any request and without a record), or, once all three
// mirrors failed, "download <label> TTS model: <mirror URL>: <error of its
// attempt>" naming the third mirror.
asio::awaitable<base::Result<void>> download_model(ModelKind kind, std::filesystem::path root, ModelSource source,
                                                    DownloadLimits limits = {});

} // namespace tts
