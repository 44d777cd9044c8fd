/*
 * Checks how the speech engine's settings are derived from a model kind and a root folder, and
 * when the speech library is accepted. Paths are turned into valid UTF-8 and rule files are picked
 * from the model folder. Both end up in a settings object, from which c_config makes the C record
 * that the tests inspect. No engine is created, so most files named in the settings need not
 * exist.
 */
#include "tts/engine.h"

#include "tts_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

namespace fs = std::filesystem;
using tts::ModelKind;
using tts_test::write_file;

// One folder layout and the rule files expected from it. An empty list of names means that no list
// at all is answered.
struct RuleCase {
    const char* name;
    std::function<void(const fs::path& folder)> lay_out;
    std::vector<const char*> kept;  // file names, in list order
};

// googletest finds this by its name and uses it to show a failing parameter. Without it the
// parameter would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleFsts : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleFsts, KeepsNonEmptyRegularFilesInCandidateOrder)
{
    tts_test::TempDir dir;
    fs::path folder = dir.path() / "vits-melo-tts-zh_en";
    fs::create_directories(folder);
    GetParam().lay_out(folder);
    auto list = tts::rule_fsts_list(folder);
    // No usable rule file gives an absent value and not an empty text. The early return also keeps
    // the code below from reading a value that is not there.
    if (GetParam().kept.empty()) {
        EXPECT_FALSE(list.has_value()) << *list;
        return;
    }
    std::string expected;
    // Joins the full paths with commas and none at the end, as in
    // "<folder>/phone.fst,<folder>/date.fst".
    for (const char* name : GetParam().kept)
        expected += (expected.empty() ? "" : ",") + (folder / name).string();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RuleFsts,
    testing::Values(
        RuleCase{"AllThreeInOrder",
                 [](auto& f) {
                     // Created in the reverse of the expected order, so a result in order of
                     // creation would fail.
                     for (const char* n : {"number.fst", "date.fst", "phone.fst"})
                         write_file(f / n, "fst");
                 },
                 {"phone.fst", "date.fst", "number.fst"}},
        RuleCase{"OnlyNumber", [](auto& f) { write_file(f / "number.fst", "fst"); }, {"number.fst"}},
        RuleCase{"NoneGivesAbsent", [](auto&) {}, {}},
        RuleCase{"EmptyFilesAreSkipped",
                 [](auto& f) {
                     for (const char* n : {"phone.fst", "date.fst", "number.fst"})
                         write_file(f / n, "");
                 },
                 {}},
        RuleCase{"FolderIsSkipped",
                 [](auto& f) {
                     // A folder with a candidate's name exists but is no regular file, so an
                     // existence check alone would wrongly keep it.
                     fs::create_directories(f / "date.fst");
                     write_file(f / "phone.fst", "fst");
                 },
                 {"phone.fst"}},
        RuleCase{"LinkToAFileIsKeptByItsOwnPath",
                 [](auto& f) {
                     // The real file lies outside the model folder under another name. The list
                     // must hold the link's path and not the resolved one.
                     write_file(f.parent_path() / "real.fst", "fst");
                     fs::create_symlink(f.parent_path() / "real.fst", f / "phone.fst");
                 },
                 {"phone.fst"}},
        RuleCase{"DanglingLinkIsSkipped",
                 [](auto& f) {
                     // The link itself exists, but its target does not, so the check has to look
                     // through the link.
                     fs::create_symlink(f / "nowhere.fst", f / "phone.fst");
                     write_file(f / "number.fst", "fst");
                 },
                 {"number.fst"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathString, ReplacesEveryIllFormedSequenceWithOneReplacementCharacter)
{
    const std::string r = "\xEF\xBF\xBD";
    // The longest start of a possible sequence becomes one replacement: E4 B8 could begin a
    // three-byte character, so both bytes count once. C0 can begin nothing, ED may not be followed
    // by A0, nor F4 by 90, so in those cases each byte is replaced separately, giving two, three
    // and four. The first literal is split because "\xFFb" would be read as a single escape.
    std::vector<std::pair<std::string, std::string>> cases{
        {"/plain/ascii", "/plain/ascii"},
        {"/中文/Ελληνικά/😀", "/中文/Ελληνικά/😀"},
        {"/a\xFF" "b", "/a" + r + "b"},
        {"/\xC3", "/" + r},                        // truncated at the end
        {"/\xE4\xB8" "x", "/" + r + "x"},          // a truncated sequence is one replacement
        {"/\xC0\xAF", "/" + r + r},                // overlong: two separate bytes
        {"/\xED\xA0\x80", "/" + r + r + r},        // a surrogate is not UTF-8
        {"/\xF4\x90\x80\x80", "/" + r + r + r + r},  // past U+10FFFF
        {"/\x80\x80", "/" + r + r},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(tts::path_string(fs::path(in)), out) << in;
}

TEST(EngineSettings, ChineseAndEnglishModelTakeTheirVitsRecord)
{
    tts_test::TempDir dir;
    fs::path folder = dir.path() / "vits-melo-tts-zh_en";
    // Of all the files only a rule file is created. The model's paths are filled in without
    // checking that they exist, while rule files are listed only when found.
    write_file(folder / "date.fst", "fst");
    auto settings = tts::engine_settings(ModelKind::Zh, dir.path());
    // The C record holds plain pointers, so the settings stay in a named variable for as long as
    // the record is read.
    auto config = tts::c_config(settings);
    const auto& vits = config.model.vits;
    EXPECT_STREQ(vits.model, (folder / "model.onnx").c_str());
    EXPECT_STREQ(vits.lexicon, (folder / "lexicon.txt").c_str());
    EXPECT_STREQ(vits.tokens, (folder / "tokens.txt").c_str());
    // Fields that this model does not use are null and not empty texts.
    EXPECT_EQ(vits.data_dir, nullptr);
    EXPECT_EQ(vits.dict_dir, nullptr);
    EXPECT_FLOAT_EQ(vits.noise_scale, 0.667f);
    EXPECT_FLOAT_EQ(vits.noise_scale_w, 0.8f);
    EXPECT_FLOAT_EQ(vits.length_scale, 1.0f);
    EXPECT_STREQ(config.rule_fsts, (folder / "date.fst").c_str());
    EXPECT_EQ(config.model.kokoro.model, nullptr);
    EXPECT_EQ(config.model.kokoro.voices, nullptr);
    EXPECT_EQ(config.model.kokoro.tokens, nullptr);
}

TEST(EngineSettings, EnglishModelTakesTheKokoroRecordAndNoRules)
{
    tts_test::TempDir dir;
    fs::path folder = dir.path() / "kokoro-en-v0_19";
    write_file(folder / "phone.fst", "fst");  // never looked at for this model
    auto settings = tts::engine_settings(ModelKind::En, dir.path());
    auto config = tts::c_config(settings);
    const auto& kokoro = config.model.kokoro;
    EXPECT_STREQ(kokoro.model, (folder / "model.onnx").c_str());
    EXPECT_STREQ(kokoro.voices, (folder / "voices.bin").c_str());
    EXPECT_STREQ(kokoro.tokens, (folder / "tokens.txt").c_str());
    EXPECT_STREQ(kokoro.data_dir, (folder / "espeak-ng-data").c_str());
    EXPECT_FLOAT_EQ(kokoro.length_scale, 1.0f);
    EXPECT_EQ(kokoro.dict_dir, nullptr);
    EXPECT_EQ(kokoro.lexicon, nullptr);
    EXPECT_EQ(kokoro.lang, nullptr);
    EXPECT_EQ(config.rule_fsts, nullptr);
    EXPECT_EQ(config.model.vits.model, nullptr);
}

TEST(EngineSettings, BothModelsShareTheCommonFieldsAndLeaveTheOtherFamiliesEmpty)
{
    // Compared byte by byte with the records below, so null pointers and zero numbers are checked
    // without naming the fields. The array must be at least as large as the biggest of these
    // records, because memcmp reads the full size of each.
    static const char zeros[64] = {};
    for (ModelKind kind : tts::kModelKinds) {
        auto settings = tts::engine_settings(kind, "/root");
        auto config = tts::c_config(settings);
        EXPECT_EQ(config.model.num_threads, 2);
        EXPECT_EQ(config.model.debug, 0);
        EXPECT_EQ(config.model.provider, nullptr);
        EXPECT_EQ(config.max_num_sentences, 2);
        EXPECT_EQ(config.rule_fars, nullptr);
        EXPECT_EQ(config.silence_scale, 0.0f);
        EXPECT_EQ(std::memcmp(&config.model.matcha, zeros, sizeof config.model.matcha), 0);
        EXPECT_EQ(std::memcmp(&config.model.kitten, zeros, sizeof config.model.kitten), 0);
        EXPECT_EQ(std::memcmp(&config.model.zipvoice, zeros, sizeof config.model.zipvoice), 0);
        EXPECT_EQ(std::memcmp(&config.model.pocket, zeros, sizeof config.model.pocket), 0);
        EXPECT_EQ(std::memcmp(&config.model.supertonic, zeros, sizeof config.model.supertonic), 0);
    }
}

TEST(EngineSettings, ARootThatIsNotUtf8IsCheckedByItsBytesAndNamedWithReplacements)
{
    tts_test::TempDir dir;
    // FF never occurs in UTF-8 but is allowed in a Linux file name, so this folder can really be
    // created.
    fs::path root = dir.path() / "r\xFFoot";
    fs::path folder = root / "vits-melo-tts-zh_en";
    write_file(folder / "phone.fst", "fst");
    auto settings = tts::engine_settings(ModelKind::Zh, root);
    // No folder of this name exists on disk. Finding the rule file therefore proves that the
    // search used the original bytes, and the replaced text is just what the settings carry.
    std::string shown = (dir.path() / "r\xEF\xBF\xBDoot" / "vits-melo-tts-zh_en").string();
    ASSERT_TRUE(settings.rule_fsts.has_value()) << "the rule file is found through the real path";
    EXPECT_EQ(*settings.rule_fsts, shown + "/phone.fst");
    EXPECT_EQ(settings.model, shown + "/model.onnx");
}

TEST(LibraryVersion, OnlyTheReleaseOurDeclarationsFollowIsAccepted)
{
    EXPECT_TRUE(tts::check_library_version("1.13.4").ok());
    // Needs the real library where the program looks for it, unlike the other checks here, which
    // work on texts.
    auto beside = tts::sherpa_onnx();
    EXPECT_TRUE(beside.ok()) << "the library beside the program: " << beside.error();
    // The versions must match exactly. "1.13.40" begins with the accepted text and "1.13" is a
    // beginning of it, so comparing prefixes in either direction would let one of them through.
    for (const char* other : {"2.0.1", "1.13.8", "1.13.40", "1.13", ""}) {
        auto refused = tts::check_library_version(other);
        ASSERT_FALSE(refused.ok()) << other;
        EXPECT_EQ(refused.error(), std::string("the speech library is version ") + other + ", this build needs 1.13.4");
    }
    // A null pointer is named "unknown", while the empty text above leaves a gap in the message.
    auto unknown = tts::check_library_version(nullptr);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), "the speech library is version unknown, this build needs 1.13.4");
}

TEST(SpeechLibrary, AFileThatIsNotTheSpeechLibraryIsAClearError)
{
    struct Case {
        const char* file;
        const char* error;
    };
    // The two cases fail at different stages. The first name is not found, and the loader's own
    // message is passed on. The second library loads normally but lacks the version function,
    // which is the symbol the error names.
    for (const Case& c : {
             Case{"libquolva-no-such-library.so",
                  "the speech library could not be loaded: libquolva-no-such-library.so: cannot open shared object "
                  "file: No such file or directory"},
             Case{"libz.so.1", "the speech library lacks SherpaOnnxGetVersionStr"},
         }) {
        auto opened = tts::open_sherpa_onnx(c.file);
        ASSERT_FALSE(opened.ok()) << c.file;
        EXPECT_EQ(opened.error(), c.error);
    }
}

} // namespace
