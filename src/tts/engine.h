// Creating a sherpa-onnx speech engine for an installed model: the fixed
// engine configuration of each model (the Chinese and English model also takes
// whichever rule files its folder holds), and create_engine, which hands it to
// the library. Creation reads and prepares the model files, so it belongs on
// the blocking pool: coroutines await engine_creation_job().
#pragma once

#include "base/result.h"
#include "tts/model_files.h"
#include "tts/sherpa_library.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tts {

// A loaded engine and the library it came from; destroying it frees the
// library's engine. It has no lock of its own: the engine cache puts it
// behind one.
class OfflineTts {
public:
    OfflineTts(const SherpaOnnx& library, const SherpaOnnxOfflineTts* handle)
        : library_(&library), handle_(handle, library.destroy_offline_tts)
    {
    }
    const SherpaOnnx& library() const { return *library_; }
    const SherpaOnnxOfflineTts* handle() const { return handle_.get(); }

private:
    const SherpaOnnx* library_;
    std::unique_ptr<const SherpaOnnxOfflineTts, decltype(&SherpaOnnxDestroyOfflineTts)> handle_;
};

// The configuration's texts for one model, owned here. The empty text stands
// for an absent field.
struct EngineSettings {
    ModelKind kind = ModelKind::Zh;
    std::string model;
    std::string tokens;
    std::string lexicon;   // Zh only
    std::string voices;    // En only
    std::string data_dir;  // En only: the espeak-ng-data folder
    std::optional<std::string> rule_fsts;  // Zh only; absent when no rule file is present
};

// The settings of the kind's model folder under `root`. Reads the metadata of
// the rule files (Zh) and nothing else.
EngineSettings engine_settings(ModelKind kind, const std::filesystem::path& root);

// The rule-FST list of a Zh model folder: the paths of "phone.fst", "date.fst"
// and "number.fst", in this order, each only when it is a non-empty regular
// file after following links, joined with ",". Absent when none is kept.
std::optional<std::string> rule_fsts_list(const std::filesystem::path& model_folder);

// The library's configuration record for `settings`, pointing into it; it is
// valid while `settings` lives unchanged.
SherpaOnnxOfflineTtsConfig c_config(const EngineSettings& settings);

// The path as text, every byte sequence that is not valid UTF-8 replaced by
// U+FFFD.
std::string path_string(std::filesystem::path path);

// "failed to load <label> TTS model", the error of a model that does not load.
std::string engine_load_failure(ModelKind kind);

// Creates the engine of the kind's installed model, or fails with
// "failed to load <label> TTS model". When the speech library cannot be
// opened (sherpa_onnx()), the error goes on with its text: "failed to load
// <label> TTS model: <reason>".
base::Result<OfflineTts> create_engine(ModelKind kind, const std::filesystem::path& root);

// create_engine() on the blocking pool, with its own copy of the root; a job
// that panicked answers "load TTS model task failed: task panicked".
asio::awaitable<base::Result<OfflineTts>> engine_creation_job(ModelKind kind, std::filesystem::path root);

} // namespace tts
