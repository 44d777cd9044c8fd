// Installing a downloaded and verified model archive without ever exposing a
// half-unpacked model: the archive is unpacked into the staging folder
// "<model name>.staging" under the model root, the model's required files are
// checked there, and only then is the model folder moved into place by a
// rename, replacing the earlier one. The engine is later created from the
// final path, which matters because eSpeak NG keeps the data folder of the
// first English engine of the process. Entries outside the model's own
// top-level folder stay in the staging folder and go with it.
#pragma once

#include "base/result.h"
#include "tts/model_files.h"

#include <filesystem>

namespace tts {

// The staging folder of the kind under the model root.
std::filesystem::path staging_folder(ModelKind kind, const std::filesystem::path& root);

// Blocks on file work. Errors: the texts of extract_model_archive; "model
// files are missing after extraction"; "prepare TTS model staging folder:
// <error>"; "replace old TTS model: <error>"; "install TTS model: <error>".
// The staging folder never outlives the call.
base::Result<void> install_model_archive(ModelKind kind, const std::filesystem::path& archive,
                                          const std::filesystem::path& root);

// The folder a model that failed to load is moved to: "<model name>.broken"
// under the model root.
std::filesystem::path set_aside_folder(ModelKind kind, const std::filesystem::path& root);

// Moves the kind's model folder to its set-aside folder, in place of one set
// aside before, so that the model counts as missing and the next request
// installs it anew; without a model folder it changes nothing. Blocks on file
// work.
// Errors: "set aside the TTS model: <error>".
base::Result<void> set_aside_model(ModelKind kind, const std::filesystem::path& root);

} // namespace tts
