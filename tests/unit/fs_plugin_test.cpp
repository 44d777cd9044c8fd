// The file-system plug-in as the pages call it: which paths its scope lets
// through (checked on the real path), and the modes of what it writes.
#include "file_text.h"
#include "page_call.h"
#include "shell/app_context.h"
#include "shell/paths.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/fs_scope.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Gives only the permission bits; the mask drops the file type. stat follows links, so a link
// reports the mode of its target.
mode_t mode_of(const fs::path& p)
{
    struct stat st;
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

json ok(json value) { return json{{"ok", std::move(value)}}; }
json err(const std::string& text) { return json{{"err", text}}; }

// The tests share one home folder, set up once, so files that one test leaves behind are there for
// the next.
class FsPlugin : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Before GLib reads the user folders for the first time.
        home_ = fs::path(testing::TempDir()) / ("fs-plugin-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(home_);
        fs::create_directories(home_ / ".config");
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        shell::build_app_context();
        // The folders are made here because the tests write into them directly, and a stream does
        // not create missing folders.
        fs::create_directories(shell::paths::config_dir());
        fs::create_directories(shell::paths::desktop_dir());
        shell::plugins::register_fs_plugin();
    }

    static fs::path config() { return shell::paths::config_dir(); }
    static fs::path desktop() { return shell::paths::desktop_dir(); }

    static inline fs::path home_;
};

TEST_F(FsPlugin, TheSettingsSaveThroughTheTemporaryFileStaysPrivate)
{
    // The old settings file starts out readable by others, so that the check after the rename
    // proves the mode has changed.
    std::ofstream(config() / "config.json") << "{}";
    ::chmod((config() / "config.json").c_str(), 0644);
    EXPECT_EQ(call_from_page("plugin:fs|write_text_file",
                             {{"path", "config.json.tmp"}, {"contents", "{\"hotkey\":\"Alt+T\"}"}, {"baseDir", "AppConfig"}}),
              ok(nullptr));
    // Checked before the rename, because a rename keeps the mode of the file it moves: the
    // settings are private only if the temporary file already was.
    EXPECT_EQ(mode_of(config() / "config.json.tmp"), 0600u);
    EXPECT_EQ(call_from_page("plugin:fs|rename",
                             {{"oldPath", "config.json.tmp"}, {"newPath", "config.json"}, {"baseDir", "AppConfig"}}),
              ok(nullptr));
    EXPECT_EQ(file_text(config() / "config.json"), "{\"hotkey\":\"Alt+T\"}");
    EXPECT_EQ(mode_of(config() / "config.json"), 0600u);
    // The same file named by its full path, without baseDir, is within the scope too.
    EXPECT_EQ(call_from_page("plugin:fs|read_text_file", {{"path", (config() / "config.json").string()}}),
              ok("{\"hotkey\":\"Alt+T\"}"));
    // A missing file inside the scope answers false; only a path outside it is an error.
    EXPECT_EQ(call_from_page("plugin:fs|exists", {{"path", "config.json.tmp"}, {"baseDir", "AppConfig"}}), ok(false));
}

TEST_F(FsPlugin, TheVocabularyExportIsTheOneKindOfDesktopFile)
{
    // The scope goes by the name: this one may be written to the desktop, while notes.txt in the
    // same folder is refused in the next test.
    const std::string export_name = "quolva-translator-collection-1700000000000.csv";
    EXPECT_EQ(call_from_page("plugin:fs|write_text_file",
                             {{"path", export_name}, {"contents", "word,meaning\n"}, {"baseDir", "Desktop"}}),
              ok(nullptr));
    EXPECT_EQ(file_text(desktop() / export_name), "word,meaning\n");
    EXPECT_EQ(call_from_page("plugin:fs|remove", {{"path", (desktop() / export_name).string()}}), ok(nullptr));
    EXPECT_FALSE(fs::exists(desktop() / export_name));
}

TEST_F(FsPlugin, PathsOutsideTheScopeAreForbiddenOnTheirRealLocation)
{
    // The link's own name is one the scope allows, so only a check of its target can refuse it.
    fs::create_symlink("/etc/passwd", desktop() / "quolva-translator-collection-2.csv");
    // This target does not exist yet. Writing through the link would create it, so a link that
    // leads nowhere has to be refused as well; the check after the loop looks for the file.
    fs::create_symlink(home_ / "outside.txt", config() / "config.json.tmp");
    struct Case {
        json args;
        // The path as the message shows it: joined to its base folder, with links and ".." left as
        // they are. Without baseDir it is the text of the call, so "config.json" alone is refused.
        std::string shown;
    } cases[] = {
        {{{"path", "notes.txt"}, {"baseDir", "Desktop"}}, (desktop() / "notes.txt").string()},
        {{{"path", "other.json"}, {"baseDir", "AppConfig"}}, (config() / "other.json").string()},
        {{{"path", "quolva-translator-collection-2.csv"}, {"baseDir", "Desktop"}},
         (desktop() / "quolva-translator-collection-2.csv").string()},
        {{{"path", "config.json.tmp"}, {"baseDir", "AppConfig"}}, (config() / "config.json.tmp").string()},
        {{{"path", "../../.bashrc"}, {"baseDir", "AppConfig"}}, (config() / "../../.bashrc").string()},
        {{{"path", "config.json"}}, "config.json"},
        {{{"path", "/etc/passwd"}}, "/etc/passwd"},
    };
    for (const auto& c : cases) {
        json args = c.args;
        // Only the write takes contents; the read below gets the arguments unchanged.
        args["contents"] = "x";
        EXPECT_EQ(call_from_page("plugin:fs|write_text_file", args), err("forbidden path: " + c.shown)) << c.args;
        EXPECT_EQ(call_from_page("plugin:fs|read_text_file", c.args), err("forbidden path: " + c.shown)) << c.args;
    }
    EXPECT_FALSE(fs::exists(home_ / "outside.txt"));
    // The old path is allowed and the new one is not: a rename has to check both ends, or it could
    // carry the settings out of the scope.
    EXPECT_EQ(call_from_page("plugin:fs|rename", {{"oldPath", (config() / "config.json").string()},
                                                 {"newPath", (home_ / "stolen.json").string()}}),
              err("forbidden path: " + (home_ / "stolen.json").string()));
    // Removes the links so that other tests can use the same names.
    fs::remove(desktop() / "quolva-translator-collection-2.csv");
    fs::remove(config() / "config.json.tmp");
}

TEST_F(FsPlugin, AJustDroppedImageCanBeReadButNotWritten)
{
    const fs::path image = home_ / "photo.PNG";
    // The length is given because the data holds a zero byte; without it the string would end
    // after four bytes.
    std::ofstream(image, std::ios::binary) << std::string("\x89PNG\0\x01", 6);
    const fs::path text = home_ / "notes.txt";
    std::ofstream(text) << "secret";
    const fs::path disguised = home_ / "disguised.png";
    // Named like an image but leading to a text file: the ending that counts is that of the real
    // path.
    fs::create_symlink(text, disguised);

    EXPECT_EQ(call_from_page("plugin:fs|read_file", {{"path", image.string()}}), err("forbidden path: " + image.string()));
    // All three are handed over, yet only the image becomes readable. Its ending in capitals is
    // accepted.
    shell::plugins::fs_scope::allow_dropped_files({image, text, disguised});
    // The answer is the content in Base64: the six bytes 89 50 4E 47 00 01 give iVBORwAB.
    EXPECT_EQ(call_from_page("plugin:fs|read_file", {{"path", image.string()}}), ok("iVBORwAB"));
    EXPECT_EQ(call_from_page("plugin:fs|exists", {{"path", image.string()}}), ok(true));
    EXPECT_EQ(call_from_page("plugin:fs|stat", {{"path", image.string()}}),
              ok({{"isFile", true}, {"isDirectory", false}, {"size", 6}}));
    EXPECT_EQ(call_from_page("plugin:fs|stat", {{"path", text.string()}}), err("forbidden path: " + text.string()));
    // The drop allows read_file, exists and stat; writing and removing stay forbidden for the same
    // path.
    EXPECT_EQ(call_from_page("plugin:fs|write_text_file", {{"path", image.string()}, {"contents", "x"}}),
              err("forbidden path: " + image.string()));
    EXPECT_EQ(call_from_page("plugin:fs|remove", {{"path", image.string()}}), err("forbidden path: " + image.string()));
    for (const auto& refused : {text, disguised})
        EXPECT_EQ(call_from_page("plugin:fs|read_file", {{"path", refused.string()}}),
                  err("forbidden path: " + refused.string()));
    // The next drop replaces the allowance.
    shell::plugins::fs_scope::allow_dropped_files({});
    EXPECT_EQ(call_from_page("plugin:fs|read_file", {{"path", image.string()}}), err("forbidden path: " + image.string()));
}

TEST_F(FsPlugin, ATextFileThatIsNotUtf8IsAnError)
{
    // The byte FF cannot occur in UTF-8. The path is within the scope, so the error is about the
    // content, and it shows the full path although the call gave a relative one.
    std::ofstream(config() / "config.json", std::ios::binary) << "\xFF\xFE";
    EXPECT_EQ(call_from_page("plugin:fs|read_text_file", {{"path", "config.json"}, {"baseDir", "AppConfig"}}),
              err("the file is not UTF-8 text: " + (config() / "config.json").string()));
}

} // namespace
