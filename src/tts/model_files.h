// The two offline speech models and where their files live: each model's
// names and required files, the model root under the application data
// directory, and the check that a model is installed there. Downloading and
// loading build on these; nothing here creates or changes a file.
#pragma once

#include "base/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tts {

enum class ModelKind : std::uint8_t {
    Zh = 0,  // Chinese and English, VITS
    En = 1,  // English, Kokoro
};

inline constexpr std::array<ModelKind, 2> kModelKinds{ModelKind::Zh, ModelKind::En};

// The name of the model's folder under the model root, and the stem of its
// archive: "vits-melo-tts-zh_en" or "kokoro-en-v0_19".
std::string_view model_name(ModelKind kind);

// The model's label towards the pages and in error texts: "zh" or "en".
std::string_view model_label(ModelKind kind);

// The files model_present checks, in the order it checks them.
const std::array<std::string_view, 3>& required_files(ModelKind kind);

// The application data directory joined with "tts". Only computes the path.
// Fails as "resolve app data directory: unknown path" when neither an absolute
// XDG_DATA_HOME nor a home directory can be found.
base::Result<std::filesystem::path> model_root();

// model_root's rule, given the environment's values and the application
// identifier: XDG_DATA_HOME when it is an absolute path, else
// <home>/.local/share; then the identifier and "tts".
base::Result<std::filesystem::path> model_root_from(const char* xdg_data_home,
                                                     const std::optional<std::filesystem::path>& home,
                                                     std::string_view identifier);

// The model root joined with the model's name.
std::filesystem::path model_folder(ModelKind kind, const std::filesystem::path& root);

// Whether every required file of the kind is, after following links, a
// non-empty regular file in the model folder. Reads metadata only and folds
// every error into false.
bool model_present(ModelKind kind, const std::filesystem::path& root);

// True for a path that, after following links, is a regular file of at least
// one byte; every error answers false.
bool is_nonempty_regular_file(const std::filesystem::path& path);

} // namespace tts
