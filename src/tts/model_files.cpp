/*
 * Answers the name, label and required-file queries from one constant record per model, so the
 * views and references it hands out stay valid while the program runs. model_root gathers the
 * environment value, the home directory and the application identifier, and model_root_from turns
 * them into a path without reading the environment itself. The presence check builds its paths
 * from the same record and asks the disk anew on each call.
 */
#include "tts/model_files.h"

#include "shell/app_context.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tts {
namespace {

struct ModelInfo {
    std::string_view name;
    std::string_view label;
    std::array<std::string_view, 3> required;
};

const ModelInfo& info(ModelKind kind)
{
    static const ModelInfo zh{"vits-melo-tts-zh_en", "zh", {"model.onnx", "lexicon.txt", "tokens.txt"}};
    static const ModelInfo en{"kokoro-en-v0_19", "en", {"model.onnx", "voices.bin", "tokens.txt"}};
    return kind == ModelKind::Zh ? zh : en;
}

// $HOME when set, else the account's home from the password database.
std::optional<std::filesystem::path> home_dir()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no size to suggest, and 16384 bytes are taken then. The
    // strings that entry points to live in this buffer, so the path is copied out before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives return value 0 with found left null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

} // namespace

std::string_view model_name(ModelKind kind) { return info(kind).name; }

std::string_view model_label(ModelKind kind) { return info(kind).label; }

const std::array<std::string_view, 3>& required_files(ModelKind kind) { return info(kind).required; }

base::Result<std::filesystem::path> model_root_from(const char* xdg_data_home,
                                                     const std::optional<std::filesystem::path>& home,
                                                     std::string_view identifier)
{
    std::filesystem::path data_home;
    // An empty or relative value counts as unset: with "data" and the home /home/u, the data home
    // becomes /home/u/.local/share.
    if (xdg_data_home && std::filesystem::path(xdg_data_home).is_absolute())
        data_home = xdg_data_home;
    else if (home)
        data_home = *home / ".local" / "share";
    else
        return base::make_error("resolve app data directory: unknown path");
    return data_home / identifier / "tts";
}

base::Result<std::filesystem::path> model_root()
{
    return model_root_from(std::getenv("XDG_DATA_HOME"), home_dir(), shell::app_context().identifier);
}

std::filesystem::path model_folder(ModelKind kind, const std::filesystem::path& root)
{
    return root / model_name(kind);
}

bool is_nonempty_regular_file(const std::filesystem::path& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool model_present(ModelKind kind, const std::filesystem::path& root)
{
    auto folder = model_folder(kind, root);
    for (auto file : required_files(kind))
        if (!is_nonempty_regular_file(folder / file))
            return false;
    return true;
}

} // namespace tts
