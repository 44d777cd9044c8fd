#include "shell/asset_protocol.h"

#include "shell/content_type.h"
#include "shell/gobject_ptr.h"
#include "shell/hex.h"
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


Result<std::string> percent_decode(std::string_view encoded)
{
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded += encoded[i];
            continue;
        }
        const int high = i + 2 < encoded.size() ? hex_value(encoded[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(encoded[i + 2]) : -1;
        if (low < 0)
            return make_error("The asset address " + std::string(encoded) + " has a malformed percent escape.");
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (decoded.find('\0') != std::string::npos)
        return make_error("The asset address " + std::string(encoded) + " contains a NUL character.");
    return decoded;
}

Result<std::filesystem::path> real_path(const std::string& path, std::string_view what)
{
    using FreeCString = UniqueC<char, std::free>;
    const FreeCString resolved(::realpath(path.c_str(), nullptr));
    if (!resolved) {
        if (errno == ENOENT || errno == ENOTDIR)
            return make_error("The " + std::string(what) + " \"" + path + "\" does not exist.");
        return Error::from_errno("Cannot resolve the " + std::string(what) + " \"" + path + "\"");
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
Result<OpenFile> open_regular_file(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error::from_errno("Cannot open the file \"" + path.string() + "\"");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return make_error("\"" + path.string() + "\" is no longer a regular file.");
    }
    return OpenFile{fd, info.st_size};
}

} // namespace

Result<std::filesystem::path> resolve_scoped_path(std::string_view request_path_percent_encoded,
                                                  const std::filesystem::path& scope_root)
{
    Result<std::string> decoded = percent_decode(request_path_percent_encoded);
    if (!decoded)
        return Error{decoded.error()};
    if (decoded->empty() || decoded->front() != '/')
        return make_error("The asset path \"" + *decoded + "\" is not an absolute path.");
    Result<std::filesystem::path> root = real_path(scope_root.string(), "asset scope");
    if (!root)
        return Error{root.error()};
    Result<std::filesystem::path> file = real_path(*decoded, "file");
    if (!file)
        return Error{file.error()};
    if (!is_within(*root, *file))
        return make_error("The file \"" + file->string() + "\" is outside the asset scope " + root->string() + ".");
    struct stat info {};
    if (::stat(file->c_str(), &info) != 0)
        return Error::from_errno("Cannot read the file \"" + file->string() + "\"");
    if (S_ISDIR(info.st_mode))
        return make_error("\"" + file->string() + "\" is a directory, not a file.");
    if (!S_ISREG(info.st_mode))
        return make_error("\"" + file->string() + "\" is not a regular file.");
    return std::move(file).value();
}

void register_asset_protocol(WebKitWebContext* context, std::filesystem::path cache_dir)
{
    register_secure_scheme(context, "asset", [cache_dir = std::move(cache_dir)](WebKitURISchemeRequest* request) {
        const char* raw_path = webkit_uri_scheme_request_get_path(request);
        const Result<std::filesystem::path> file = resolve_scoped_path(raw_path ? raw_path : "", cache_dir);
        if (!file) {
            finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED, file.error());
            return;
        }
        Result<OpenFile> opened = open_regular_file(*file);
        if (!opened) {
            finish_with_error(request, G_IO_ERROR_FAILED, opened.error());
            return;
        }
        auto stream = GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(opened->fd, TRUE));
        finish_with_stream(request, stream.get(), opened->size, content_type_for_path(file->string()));
    });
}

} // namespace shell
