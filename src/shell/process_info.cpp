#include "shell/process_info.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace shell::process_info {

std::vector<std::string> own_arguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string own_cwd()
{
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

std::string own_executable()
{
    char buf[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buf, sizeof buf);
    return length > 0 && length < static_cast<ssize_t>(sizeof buf) ? std::string(buf, length) : "";
}

} // namespace shell::process_info
