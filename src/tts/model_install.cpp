/*
 * Puts a model in place through sibling folders of the model root, so that the final steps are
 * renames and not copies. Installing clears the staging folder, unpacks and checks there, removes
 * the old model, renames the new one in and clears staging again on success and failure alike.
 * Setting aside uses the same pattern in the other direction.
 */
#include "tts/model_install.h"

#include "tts/archive_extract.h"
#include "tts/dir_beneath.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tts {
namespace {

base::Result<void> unpack_and_swap(ModelKind kind, const std::filesystem::path& archive,
                                    const std::filesystem::path& root, const std::filesystem::path& staging)
{
    // mkdir fails on an existing folder, so the caller must have cleared staging first.
    if (::mkdir(staging.c_str(), 0700) != 0)
        return base::make_error("prepare TTS model staging folder: " + std::string(std::strerror(errno)));
    if (auto unpacked = extract_model_archive(archive, staging); !unpacked)
        return unpacked;
    // Staging stands in for the model root here, so the check looks in <staging>/<model name>.
    if (!model_present(kind, staging))
        return base::make_error("model files are missing after extraction");
    auto installed = model_folder(kind, root);
    // The old model goes only after the new one passed its check, and it must go, since rename
    // cannot replace a folder that has entries.
    if (auto removed = remove_tree(installed); !removed)
        return base::make_error("replace old TTS model: " + removed.error());
    if (std::rename(model_folder(kind, staging).c_str(), installed.c_str()) != 0)
        return base::make_error("install TTS model: " + std::string(std::strerror(errno)));
    return {};
}

} // namespace

std::filesystem::path staging_folder(ModelKind kind, const std::filesystem::path& root)
{
    return root / (std::string(model_name(kind)) + ".staging");
}

std::filesystem::path set_aside_folder(ModelKind kind, const std::filesystem::path& root)
{
    return root / (std::string(model_name(kind)) + ".broken");
}

base::Result<void> set_aside_model(ModelKind kind, const std::filesystem::path& root)
{
    auto folder = model_folder(kind, root);
    std::error_code ignored;
    // The link itself is examined, not its target, so a dangling link under the model's name is
    // still moved away. Other errors give a different type and go on to the rename, which reports
    // them.
    if (std::filesystem::symlink_status(folder, ignored).type() == std::filesystem::file_type::not_found)
        return {};
    auto aside = set_aside_folder(kind, root);
    if (auto cleared = remove_tree(aside); !cleared)
        return base::make_error("set aside the TTS model: " + cleared.error());
    if (std::rename(folder.c_str(), aside.c_str()) != 0)
        return base::make_error("set aside the TTS model: " + std::string(std::strerror(errno)));
    return {};
}

base::Result<void> install_model_archive(ModelKind kind, const std::filesystem::path& archive,
                                          const std::filesystem::path& root)
{
    auto staging = staging_folder(kind, root);
    // Left over from a run that ended during an installation.
    if (auto cleared = remove_tree(staging); !cleared)
        return base::make_error("prepare TTS model staging folder: " + cleared.error());
    auto installed = unpack_and_swap(kind, archive, root, staging);
    (void)remove_tree(staging);  // only what the archive held beside the model remains
    return installed;
}

} // namespace tts
