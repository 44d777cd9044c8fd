#include "config/config.h"
#include "config/config_dir.h"
#include "config/config_file.h"
#include "file_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p)
{
    struct stat st;
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class ConfigStore : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/config-store-XXXXXX";
        base = ::mkdtemp(pattern);
        dir = base / "com.example.app";
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
    fs::path dir;
};

TEST_F(ConfigStore, AFreshBaseGetsAPrivateDirectoryAndAPrivateEmptyObject)
{
    auto prepared = config::prepare_config_dir(base, "com.example.app", "com.example.old");
    ASSERT_TRUE(prepared) << prepared.error();
    EXPECT_EQ(*prepared, dir);
    EXPECT_EQ(mode_of(dir), 0700u);
    auto text = config::read_config_file(dir);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{}");
    EXPECT_EQ(file_text(dir / "config.json"), "{}");
    EXPECT_EQ(mode_of(dir / "config.json"), 0600u);
}

TEST_F(ConfigStore, TextThatIsNotOneJsonValueIsKeptAsCorruptedAndReplaced)
{
    fs::create_directory(dir);
    for (std::string bad : {std::string("\xEF\xBB\xBF{}"), std::string(""), std::string(" \n\t "),
                            std::string("{\"hotkey\": "), std::string("{} {}"), std::string("garbage"),
                            std::string("{\"a\": 1} // note"), std::string("{\"a\":\0}", 7)}) {
        write_file_text(dir / "config.json", bad);
        ::chmod((dir / "config.json").c_str(), 0644);
        auto text = config::read_config_file(dir);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "{}");
        EXPECT_EQ(file_text(dir / "config.json.corrupted"), bad);
        EXPECT_EQ(mode_of(dir / "config.json.corrupted"), 0600u);
        EXPECT_EQ(file_text(dir / "config.json"), "{}");
        EXPECT_EQ(mode_of(dir / "config.json"), 0600u);
    }
}

TEST_F(ConfigStore, AnyJsonValueIsAnsweredUnchanged)
{
    fs::create_directory(dir);
    // Numbers too large or too small for a double are still JSON: the typed
    // read takes such a file, so the check must not set it aside.
    for (std::string good : {"[]", "null", " \r\n{\"hotkey\": \"A\", \"hotkey\": \"B\"}\n", "\"text\"", "1e5",
                             "{\"hotkey\":\"Ctrl+Q\",\"x\":1e400}", "[-1e400, 1e-400, 123456789012345678901234567890]"}) {
        write_file_text(dir / "config.json", good);
        auto text = config::read_config_file(dir);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, good);
        EXPECT_FALSE(fs::exists(dir / "config.json.corrupted"));
    }
}

// A config.json that links to a file elsewhere is set aside as the link and
// replaced by a regular file of its own; the file it named keeps its mode and
// its text, and so does a file that config.json was a second name of.
TEST_F(ConfigStore, RepairingALinkedFileNeverChangesTheFileElsewhere)
{
    fs::create_directory(dir);
    const fs::path elsewhere = base / "elsewhere.txt";
    for (bool symbolic : {true, false}) {
        fs::remove(dir / "config.json.corrupted");
        fs::remove(dir / "config.json");
        write_file_text(elsewhere, "not json");
        ::chmod(elsewhere.c_str(), 0644);
        if (symbolic)
            fs::create_symlink(elsewhere, dir / "config.json");
        else
            fs::create_hard_link(elsewhere, dir / "config.json");
        auto text = config::read_config_file(dir);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "{}");
        EXPECT_EQ(mode_of(elsewhere), 0644u) << symbolic;
        EXPECT_EQ(file_text(elsewhere), "not json");
        EXPECT_EQ(fs::is_symlink(dir / "config.json.corrupted"), symbolic);
        EXPECT_FALSE(fs::is_symlink(dir / "config.json"));
        EXPECT_TRUE(fs::is_regular_file(dir / "config.json"));
        EXPECT_EQ(fs::hard_link_count(dir / "config.json"), 1u);
        EXPECT_EQ(file_text(dir / "config.json"), "{}");
        EXPECT_EQ(mode_of(dir / "config.json"), 0600u);
    }
}

TEST_F(ConfigStore, BytesThatAreNotUtf8AreAnErrorAndTheFileIsLeftAlone)
{
    fs::create_directory(dir);
    const std::string bytes = "{\"hotkey\": \"\xFF\xFE\"}";
    write_file_text(dir / "config.json", bytes);
    auto text = config::read_config_file(dir);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "Failed to read config file");
    EXPECT_EQ(file_text(dir / "config.json"), bytes);
    EXPECT_FALSE(fs::exists(dir / "config.json.corrupted"));
}

TEST_F(ConfigStore, CreatingTheEmptyFileNeverTruncatesOneThatAppeared)
{
    fs::create_directory(dir);
    write_file_text(dir / "config.json", "{\"hotkey\":\"Alt+T\"}");
    EXPECT_FALSE(config::create_empty_config(dir / "config.json"));
    EXPECT_EQ(file_text(dir / "config.json"), "{\"hotkey\":\"Alt+T\"}");
}

TEST_F(ConfigStore, TheEarlierDirectoryIsRenamedIntoPlaceWithEverythingInIt)
{
    const fs::path old = base / "com.example.old";
    fs::create_directories(old / "sub");
    write_file_text(old / "config.json", "{\"hotkey\":\"Alt+T\"}");
    write_file_text(old / "sub" / "nested.txt", "nested");
    ::chmod(old.c_str(), 0755);
    auto prepared = config::prepare_config_dir(base, "com.example.app", "com.example.old");
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(file_text(dir / "config.json"), "{\"hotkey\":\"Alt+T\"}");
    EXPECT_EQ(file_text(dir / "sub" / "nested.txt"), "nested");
    EXPECT_EQ(mode_of(dir), 0700u);
}

TEST_F(ConfigStore, AnExistingDirectoryLeavesTheEarlierOneAlone)
{
    const fs::path old = base / "com.example.old";
    fs::create_directories(old);
    fs::create_directories(dir);
    write_file_text(old / "config.json", "{\"old\":true}");
    ASSERT_TRUE(config::prepare_config_dir(base, "com.example.app", "com.example.old"));
    EXPECT_EQ(file_text(old / "config.json"), "{\"old\":true}");
    EXPECT_FALSE(fs::exists(dir / "config.json"));
}

// A reader that started before a clear must not put its older result back.
TEST(ConfigCache, AClearDuringAReadKeepsTheStaleResultOut)
{
    config::ConfigCache cache;
    const auto before = cache.generation();
    cache.clear();
    config::Config stale;
    stale.hotkey = "old";
    cache.store(stale, before);
    EXPECT_FALSE(cache.get());

    config::Config fresh;
    fresh.hotkey = "new";
    cache.store(fresh, cache.generation());
    ASSERT_TRUE(cache.get());
    EXPECT_EQ(cache.get()->hotkey, "new");
}

} // namespace
