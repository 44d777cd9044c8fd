#include "config/config_file.h"

#include "base/file_io.h"
#include "base/json_cursor.h"
#include "base/unique_fd.h"
#include "base/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace config {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEmpty = "{}";

// The whole file; on failure `error` holds the errno.
std::optional<std::string> read_whole(const fs::path& file, int& error)
{
    base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (!fd || !base::file_io::read_to_end(fd.get(), text)) {
        error = errno;
        return std::nullopt;
    }
    return text;
}

// Sets the mode of a regular file that has no other name. A config.json that
// was a symbolic link (or a second name of a file elsewhere) is set aside as
// it is: the mode change never reaches a file outside the folder.
void make_private_if_ours(const fs::path& file)
{
    base::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
        ::fchmod(fd.get(), 0600);
}

} // namespace

bool create_empty_config(const fs::path& file)
{
    base::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        return false;
    // A failed write leaves a file the next read repairs.
    (void)base::file_io::write_fully(fd.get(), kEmpty);
    return true;
}

bool is_one_json_value(std::string_view text)
{
    // The same reader as the typed read, so that a file it reads is never
    // taken for a corrupted one (a byte-order mark is no value to it).
    base::json::Cursor cursor(text, base::json::NumberRange::unchecked);
    if (cursor.skip_value())
        return false;
    cursor.skip_whitespace();
    return cursor.at_end();
}

base::Result<std::string> read_config_file(const fs::path& dir)
{
    const fs::path file = dir / "config.json";
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 && create_empty_config(file))
        return std::string(kEmpty);
    int error = 0;
    auto text = read_whole(file, error);
    if (!text) {
        // Neither there nor creatable: the callers carry on as with an empty file.
        if (error == ENOENT)
            return std::string(kEmpty);
        return base::make_error("Failed to read config file");
    }
    if (!base::is_valid_utf8(*text))
        return base::make_error("Failed to read config file");
    if (is_one_json_value(*text))
        return std::move(*text);
    const fs::path corrupted = dir / "config.json.corrupted";
    if (::rename(file.c_str(), corrupted.c_str()) == 0) {
        make_private_if_ours(corrupted);
        create_empty_config(file);
    }
    return std::string(kEmpty);
}

} // namespace config
