/*
 * Checks where the speech models live on disk and when a model counts as installed. The root
 * folder is tested twice: as a function of given values, through a table of environments, and once
 * through the real environment and the application context. Presence is tested by laying out a
 * complete model folder in a temporary directory, letting each case damage or extend it, and
 * asking model_present() again. The files hold one byte or a short text, since the contents are
 * not what is checked. Folder and file names are written out as literals in most places, so a
 * changed name fails here.
 */
#include "tts/model_files.h"

#include "shell/app_context.h"
#include "tts_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace {

namespace fs = std::filesystem;
using tts::ModelKind;
using tts_test::write_file;

// The numeric values and the one-byte size are pinned as well, so reordering the enumerators or
// changing the underlying type fails this test.
TEST(ModelKinds, NameTheirFoldersLabelsAndRequiredFiles)
{
    EXPECT_EQ(static_cast<int>(ModelKind::Zh), 0);
    EXPECT_EQ(static_cast<int>(ModelKind::En), 1);
    EXPECT_EQ(sizeof(ModelKind), 1u);
    EXPECT_EQ(tts::model_name(ModelKind::Zh), "vits-melo-tts-zh_en");
    EXPECT_EQ(tts::model_name(ModelKind::En), "kokoro-en-v0_19");
    EXPECT_EQ(tts::model_label(ModelKind::Zh), "zh");
    EXPECT_EQ(tts::model_label(ModelKind::En), "en");
    EXPECT_EQ(tts::required_files(ModelKind::Zh),
              (std::array<std::string_view, 3>{"model.onnx", "lexicon.txt", "tokens.txt"}));
    EXPECT_EQ(tts::required_files(ModelKind::En),
              (std::array<std::string_view, 3>{"model.onnx", "voices.bin", "tokens.txt"}));
    EXPECT_EQ(tts::model_folder(ModelKind::En, "/r"), fs::path("/r/kokoro-en-v0_19"));
}

struct RootCase {
    const char* name;
    // Null stands for an unset variable and "" for one that is set but empty; both lead to the
    // home folder.
    const char* xdg_data_home;
    std::optional<fs::path> home;
    const char* expected;  // the root, or the error text
    bool ok;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class ModelRoot : public testing::TestWithParam<RootCase> {};

TEST_P(ModelRoot, FollowsTheXdgDataDirectory)
{
    const auto& c = GetParam();
    auto root = tts::model_root_from(c.xdg_data_home, c.home, "com.example.app");
    // Must be an ASSERT: if the outcome is not the expected one, the lines below would read a
    // value or an error that is not there.
    ASSERT_EQ(root.ok(), c.ok);
    if (c.ok)
        EXPECT_EQ(*root, fs::path(c.expected));
    else
        EXPECT_EQ(root.error(), c.expected);
}

// An XDG_DATA_HOME counts when it is absolute, and then no home folder is needed. A relative,
// empty or unset one falls back to .local/share under the home folder: "data" with "/home/u" gives
// a root below /home/u/.local/share. Without a home folder that fallback is the error.
INSTANTIATE_TEST_SUITE_P(
    Environments, ModelRoot,
    testing::Values(RootCase{"AbsoluteXdgDataHome", "/data", fs::path("/home/u"), "/data/com.example.app/tts", true},
                    RootCase{"RelativeXdgDataHomeFallsBackToHome", "data", fs::path("/home/u"),
                             "/home/u/.local/share/com.example.app/tts", true},
                    RootCase{"EmptyXdgDataHomeFallsBackToHome", "", fs::path("/home/u"),
                             "/home/u/.local/share/com.example.app/tts", true},
                    RootCase{"UnsetXdgDataHome", nullptr, fs::path("/home/u"),
                             "/home/u/.local/share/com.example.app/tts", true},
                    RootCase{"AbsoluteXdgDataHomeNeedsNoHome", "/data", std::nullopt, "/data/com.example.app/tts",
                             true},
                    RootCase{"NoXdgDataHomeAndNoHome", nullptr, std::nullopt,
                             "resolve app data directory: unknown path", false},
                    RootCase{"RelativeXdgDataHomeAndNoHome", "rel", std::nullopt,
                             "resolve app data directory: unknown path", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The table cases above run under the suite name Environments/ModelRoot, so this plain test can
// use the name ModelRoot without mixing two fixture classes in one suite.
TEST(ModelRoot, UsesTheEnvironmentAndTheApplicationIdentifier)
{
    shell::build_app_context();
    // The variable stays set for the rest of the process.
    setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    auto root = tts::model_root();
    ASSERT_TRUE(root.ok()) << root.error();
    EXPECT_EQ(*root, fs::path("/somewhere/data") / shell::app_context().identifier / "tts");
    EXPECT_FALSE(fs::exists("/somewhere")) << "model_root only computes the path";
}

// Lays out a complete Zh folder under the root, then lets the case change it.
struct PresenceCase {
    const char* name;
    // Gets the root and the model folder below it, and may remove either of them.
    std::function<void(const fs::path& root, const fs::path& folder)> change;
    bool present;
};

void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class ModelPresent : public testing::TestWithParam<PresenceCase> {};

// The layout starts out complete, so a false result can come just from what the case changed.
TEST_P(ModelPresent, ChecksTypeAndSizeOfTheRequiredFiles)
{
    tts_test::TempDir dir;
    fs::path root = dir.path() / "tts";
    fs::path folder = root / "vits-melo-tts-zh_en";
    for (auto file : tts::required_files(ModelKind::Zh))
        write_file(folder / file, "x");
    // Runs after the files are written and before the check; a case that changes nothing shows
    // that the starting layout is accepted.
    GetParam().change(root, folder);
    EXPECT_EQ(tts::model_present(ModelKind::Zh, root), GetParam().present);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ModelPresent,
    testing::Values(
        PresenceCase{"AllThreeFilesWithoutTheFurtherOnes", [](auto&, auto&) {}, true},
        PresenceCase{"ExtraEntriesChangeNothing",
                     [](auto& root, auto& folder) {
                         write_file(folder / "phone.fst", "");
                         write_file(root / "other" / "file", "y");
                         // A leftover partial archive beside the folder must not affect the
                         // answer.
                         write_file(root / "vits-melo-tts-zh_en.tar.bz2.part", "z");
                     },
                     true},
        PresenceCase{"MissingRoot", [](auto& root, auto&) { fs::remove_all(root); }, false},
        PresenceCase{"MissingFolder", [](auto&, auto& folder) { fs::remove_all(folder); }, false},
        PresenceCase{"EmptyFolder",
                     [](auto&, auto& folder) {
                         fs::remove_all(folder);
                         fs::create_directories(folder);
                     },
                     false},
        PresenceCase{"OneFileMissing", [](auto&, auto& folder) { fs::remove(folder / "lexicon.txt"); }, false},
        PresenceCase{"EmptyFile", [](auto&, auto& folder) { write_file(folder / "tokens.txt", ""); }, false},
        PresenceCase{"FolderInPlaceOfAFile",
                     [](auto&, auto& folder) {
                         fs::remove(folder / "model.onnx");
                         // The entry has the right name and is not empty, so just a check of its
                         // type can reject it.
                         fs::create_directories(folder / "model.onnx" / "inside");
                     },
                     false},
        PresenceCase{"NamedPipeInPlaceOfAFile",
                     [](auto&, auto& folder) {
                         fs::remove(folder / "tokens.txt");
                         // Opening a pipe for reading blocks until a writer appears, so a check
                         // that opened the file would hang here. A failed ASSERT leaves this
                         // lambda, not the test.
                         ASSERT_EQ(mkfifo((folder / "tokens.txt").c_str(), 0600), 0);
                     },
                     false},
        PresenceCase{"LinkToANonEmptyFile",
                     [](auto& root, auto& folder) {
                         write_file(root / "elsewhere.onnx", "model");
                         fs::remove(folder / "model.onnx");
                         // Links are followed: the type and size that count are those of the
                         // target.
                         fs::create_symlink(root / "elsewhere.onnx", folder / "model.onnx");
                     },
                     true},
        PresenceCase{"DanglingLink",
                     [](auto& root, auto& folder) {
                         fs::remove(folder / "model.onnx");
                         // The target is never created, so the link exists while the file behind
                         // it does not.
                         fs::create_symlink(root / "gone.onnx", folder / "model.onnx");
                     },
                     false},
        PresenceCase{"FolderThatIsAFile",
                     [](auto&, auto& folder) {
                         fs::remove_all(folder);
                         write_file(folder, "not a folder");
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// A complete Zh folder must not make En present, and the other way round each kind has its own
// list of files.
TEST(ModelPresent, LooksOnlyAtTheKindsOwnFolderAndFiles)
{
    tts_test::TempDir dir;
    fs::path root = dir.path();
    for (auto file : tts::required_files(ModelKind::Zh))
        write_file(root / "vits-melo-tts-zh_en" / file, "x");
    EXPECT_TRUE(tts::model_present(ModelKind::Zh, root));
    EXPECT_FALSE(tts::model_present(ModelKind::En, root));
    write_file(root / "kokoro-en-v0_19" / "model.onnx", "x");
    write_file(root / "kokoro-en-v0_19" / "tokens.txt", "x");
    // Brings the En folder to three files, one of them from the Zh list, so counting files instead
    // of checking names would wrongly pass.
    write_file(root / "kokoro-en-v0_19" / "lexicon.txt", "x");
    EXPECT_FALSE(tts::model_present(ModelKind::En, root)) << "voices.bin is required, lexicon.txt is not";
    write_file(root / "kokoro-en-v0_19" / "voices.bin", "x");
    EXPECT_TRUE(tts::model_present(ModelKind::En, root));
}

} // namespace
