// The files a drop names: the local paths among the URIs of a text/uri-list.
#include "shell/file_drop.h"

#include <glib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the null-terminated array of C strings that local_paths_of_uris reads. The pointers
// borrow from uris, which outlives the call.
std::vector<std::string> paths_of(std::vector<std::string> uris)
{
    std::vector<const char*> list;
    for (const auto& u : uris)
        list.push_back(u.c_str());
    list.push_back(nullptr);
    std::vector<std::string> out;
    for (const auto& p : shell::local_paths_of_uris(list.data()))
        out.push_back(p.string());
    return out;
}

TEST(FileDrop, LocalFileUrisBecomePathsInOrder)
{
    // The machine's own name counts as local, like an empty host or localhost, and is known only
    // at run time.
    const std::string here = std::string("file://") + g_get_host_name() + "/tmp/c.gif";
    EXPECT_EQ(paths_of({"file:///tmp/a%20b.png", "file://localhost/tmp/%E5%9B%BE.jpg", here}),
              (std::vector<std::string>{"/tmp/a b.png", "/tmp/\xE5\x9B\xBE.jpg", "/tmp/c.gif"}));
}

TEST(FileDrop, OtherUrisAreLeftOut)
{
    // The one good URI comes last, to show that a refused entry does not end the reading.
    EXPECT_EQ(paths_of({"https://example.org/a.png", "file://elsewhere.invalid/tmp/a.png", "file:relative.png",
                        "not a uri", "file:///tmp/kept.png"}),
              (std::vector<std::string>{"/tmp/kept.png"}));
    EXPECT_TRUE(shell::local_paths_of_uris(nullptr).empty());
}

} // namespace
