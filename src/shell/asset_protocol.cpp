#include "shell/asset_protocol.h"

#include "base/ascii_text.h"
#include "base/gobject_ptr.h"
#include "shell/content_type.h"
#include "shell/uri_scheme.h"

#include <gio/gunixinputstream.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {
namespace {

base::Result<std::string> percent_decode(std::string_view encoded)
{
    if (base::has_malformed_percent_escape(encoded))
        return base::make_error("The asset address " + std::string(encoded) + " has a malformed percent escape.");
    std::string decoded = base::percent_decode(encoded);
    if (decoded.find('\0') != std::string::npos)
        return base::make_error("The asset address " + std::string(encoded) + " contains a NUL character.");
    return decoded;
}

base::Result<std::filesystem::path> real_path(const std::string& path, std::string_view what)
{
    using FreeCString = base::UniqueC<char, std::free>;
    const FreeCString resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        if (errno == ENOENT || errno == ENOTDIR)
            return base::make_error("The " + std::string(what) + " \"" + path + "\" does not exist.");
        return base::Error::from_errno("Cannot resolve the " + std::string(what) + " \"" + path + "\"");
    }
    return std::filesystem::path(resolved.get());
}

// Both paths are real paths, so comparing their components is enough.
bool is_within(const std::filesystem::path& root, const std::filesystem::path& path)
{
    const auto root_end = std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first;
    return root_end == root.end();
}

struct OpenFile {
    int fd;
    off_t size;
};

// The file may have been swapped since it was resolved; what is opened must
// still be a regular file.
base::Result<OpenFile> open_regular_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return base::Error::from_errno("Cannot open the file \"" + path.string() + "\"");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return base::make_error("\"" + path.string() + "\" is no longer a regular file.");
    }
    return OpenFile{fd, info.st_size};
}

} // namespace

base::Result<std::filesystem::path> resolve_scoped_path(std::string_view request_path_percent_encoded,
                                                  const std::filesystem::path& scope_root)
{
    base::Result<std::string> decoded = percent_decode(request_path_percent_encoded);
    if (!decoded)
        return base::Error{decoded.error()};
    if (decoded->empty() || decoded->front() != '/')
        return base::make_error("The asset path \"" + *decoded + "\" is not an absolute path.");
    base::Result<std::filesystem::path> root = real_path(scope_root.string(), "asset scope");
    if (!root)
        return base::Error{root.error()};
    base::Result<std::filesystem::path> file = real_path(*decoded, "file");
    if (!file)
        return base::Error{file.error()};
    if (!is_within(*root, *file))
        return base::make_error("The file \"" + file->string() + "\" is outside the asset scope " + root->string() + ".");
    struct stat info {};
    if (::stat(file->c_str(), &info) != 0)
        return base::Error::from_errno("Cannot read the file \"" + file->string() + "\"");
    if (S_ISDIR(info.st_mode))
        return base::make_error("\"" + file->string() + "\" is a directory, not a file.");
    if (!S_ISREG(info.st_mode))
        return base::make_error("\"" + file->string() + "\" is not a regular file.");
    return std::move(file).value();
}

void register_asset_protocol(WebKitWebContext* context, std::filesystem::path cache_dir)
{
    register_secure_scheme(context, "asset", [cache_dir = std::move(cache_dir)](WebKitURISchemeRequest* request) {
        const char* raw_path = webkit_uri_scheme_request_get_path(request);
        const base::Result<std::filesystem::path> file = resolve_scoped_path(raw_path ? raw_path : "", cache_dir);
        if (!file) {
            finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED, file.error());
            return;
        }
        base::Result<OpenFile> opened = open_regular_file(*file);
        if (!opened) {
            finish_with_error(request, G_IO_ERROR_FAILED, opened.error());
            return;
        }
        auto stream = base::GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(opened->fd, TRUE));
        finish_with_stream(request, stream.get(), opened->size, content_type_for_path(file->string()));
    });
}

} // namespace shell
