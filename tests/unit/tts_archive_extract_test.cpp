// Unpacking model archives built by tests/tts_models/make_archives.py with
// Python's tarfile and bz2, hostile entries included, and the staged
// installation of a model from one. Every case unpacks into a folder inside a
// fenced parent, beside an "outside" folder that nothing may reach.
#include "tts/archive_extract.h"

#include "tts/model_install.h"

#include "tts_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tts::ModelKind;

// Describes one archive entry as JSON for the archive builder. The mode is octal in the source but
// travels as a plain number: 0644 is written as 420.
json file(const std::string& name, const std::string& data = "data", int mode = 0644)
{
    return {{"name", name}, {"type", "file"}, {"data", data}, {"mode", mode}};
}
json folder(const std::string& name, int mode = 0755) { return {{"name", name}, {"type", "dir"}, {"mode", mode}}; }
// The target is passed on exactly as given, so a test can name an absolute path or one with ".."
// in it.
json symlink(const std::string& name, const std::string& target)
{
    return {{"name", name}, {"type", "symlink"}, {"target", target}};
}
json hardlink(const std::string& name, const std::string& target)
{
    return {{"name", name}, {"type", "hardlink"}, {"target", target}};
}

// Every path under `folder`, relative to it, links not followed.
std::set<std::string> tree(const fs::path& folder)
{
    std::set<std::string> paths;
    std::error_code ignored;
    // The error code keeps the walk from throwing when a folder cannot be opened. A missing folder
    // gives the end iterator at once and so an empty set, and a failed step ends the walk with the
    // paths found so far.
    for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
        paths.insert(fs::relative(it->path(), folder).string());
    return paths;
}

class ArchiveExtract : public testing::Test {
protected:
    // The paths are already set when this body runs, because the members are initialised first.
    // The secret file is the sentinel that expect_nothing_outside reads again later.
    ArchiveExtract()
    {
        fs::create_directories(dest_);
        fs::create_directories(outside_);
        tts_test::write_file(outside_ / "secret", "untouched");
    }

    // Writes the archive that `layout` describes and answers its path.
    fs::path archive(const json& layout)
    {
        // The number lets one test build several archives. The "archive" prefix is also what
        // expect_nothing_outside accepts beside the two folders.
        auto out = base_.path() / ("archive" + std::to_string(++count_) + ".tar.bz2");
        tts_test::make_archive(layout.dump(), out);
        return out;
    }
    fs::path archive_of(json entries) { return archive({{"entries", std::move(entries)}}); }

    base::Result<void> extract(const fs::path& path) { return tts::extract_model_archive(path, dest_); }

    // Only the archives, the destination and the untouched outside folder.
    void expect_nothing_outside()
    {
        // Names are relative to the parent folder: an escaped "../x" would appear as "x" and a
        // file written through a link as "outside/evil", and neither is allowed.
        std::set<std::string> allowed{"dest", "outside", "outside/secret"};
        for (const auto& path : tree(base_.path())) {
            bool ours = path.starts_with("dest/") || path.starts_with("archive");
            EXPECT_TRUE(ours || allowed.count(path)) << "written outside the destination: " << path;
        }
        EXPECT_EQ(tts_test::read_file(outside_ / "secret"), "untouched");
        // A hard link to the secret changes neither its content nor the names in the outside
        // folder. Its link count would rise from 1 to 2, so that is checked separately.
        struct stat st{};
        ASSERT_EQ(::stat((outside_ / "secret").c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << "a hard link reached a file outside";
    }

    // Declared first because the two paths below are derived from it, and members are initialised
    // in the order of their declaration.
    tts_test::TempDir base_;
    fs::path dest_ = base_.path() / "dest";
    fs::path outside_ = base_.path() / "outside";
    int count_ = 0;
};

TEST_F(ArchiveExtract, PlacesEntriesUnderTheDestinationByThePathRules)
{
    // The name has 2 + 120 + 1 + 60 = 183 characters, more than the 100 bytes of the name field in
    // a tar header, so the reader has to handle the format's means for longer names.
    std::string long_name = "m/" + std::string(120, 'd') + "/" + std::string(60, 'f');
    // A leading slash is dropped, so "/abs/y" lands in "abs/y" under the destination, and "."
    // parts are ignored. The two names that climb out with ".." do not fail the extraction, and
    // m/after.txt shows that the entries behind them are still unpacked.
    auto path = archive_of({
        folder("m/"),
        file("/abs/y", "absolute"),
        file("./m/./a.txt", "a"),
        file("../x", "escaped"),
        file("m/../../y", "escaped"),
        file("m/after.txt", "after"),
        folder("m/sub/"),
        symlink("m/in", "sub"),
        file("m/in/through.txt", "through"),
        hardlink("m/hard", "m/a.txt"),
        file(long_name, "long"),
        {{"name", "m/pipe"}, {"type", "fifo"}},
        folder("./"),
    });
    auto extracted = extract(path);
    ASSERT_TRUE(extracted.ok()) << extracted.error();

    EXPECT_EQ(tts_test::read_file(dest_ / "abs/y"), "absolute");
    EXPECT_EQ(tts_test::read_file(dest_ / "m/a.txt"), "a");
    EXPECT_EQ(tts_test::read_file(dest_ / "m/after.txt"), "after");
    EXPECT_EQ(tts_test::read_file(dest_ / "m/sub/through.txt"), "through") << "a link inside the destination is followed";
    EXPECT_EQ(fs::read_symlink(dest_ / "m/in"), "sub");
    EXPECT_EQ(tts_test::read_file(dest_ / long_name), "long");
    // Compares device and inode, so a copy with the same content would not pass.
    EXPECT_TRUE(fs::equivalent(dest_ / "m/hard", dest_ / "m/a.txt"));
    // The status is taken without following links, so an object of any kind at this path would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dest_ / "m/pipe"))) << "only files, folders and links are made";
    expect_nothing_outside();
}

TEST_F(ArchiveExtract, KeepsPermissionBitsWithoutSpecialOnesAndFileTimes)
{
    json run = file("m/run.sh", "#!/bin/sh\n", 04755);
    run["mtime"] = 1234567890;
    // The link gets a time different from that of its target. The check below uses lstat for that
    // reason: stat would follow the link and report the time of run.sh.
    json link = symlink("m/link", "run.sh");
    link["mtime"] = 1111111111;
    json dir = folder("m/private/", 0700);
    dir["mtime"] = 1000;
    auto extracted = extract(archive_of({folder("m/", 0750), run, link, dir, file("m/private/f", "f", 0600)}));
    ASSERT_TRUE(extracted.ok()) << extracted.error();

    struct stat st{};
    ASSERT_EQ(::stat((dest_ / "m/run.sh").c_str(), &st), 0);
    // The mask 07777 keeps the three special bits in the comparison. With 0777 a remaining
    // set-user-ID bit would go unseen, as 04755 and 0755 would look alike.
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "set-user-ID is dropped, execute bits stay";
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    ASSERT_EQ(::lstat((dest_ / "m/link").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1111111111);
    ASSERT_EQ(::stat((dest_ / "m").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    ASSERT_EQ(::stat((dest_ / "m/private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_NE(st.st_mtim.tv_sec, 1000) << "folders do not keep their stored time";
    ASSERT_EQ(::stat((dest_ / "m/private/f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

struct HostileCase {
    const char* name;
    // A function and not a finished list, because the outside folder belongs to a temporary
    // directory that exists only once the fixture has been built, after the parameters.
    std::function<json(const fs::path& outside)> entries;
};

class HostileArchive : public ArchiveExtract, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileArchive, FailsWithoutWritingOutsideTheDestination)
{
    auto extracted = extract(archive_of(GetParam().entries(outside_)));
    // Hostile entries of these kinds must fail the whole extraction and not just be skipped. The
    // prefix checked next tells this failure apart from one in opening or reading the archive.
    ASSERT_FALSE(extracted.ok());
    EXPECT_TRUE(extracted.error().starts_with("extract model archive: ")) << extracted.error();
    expect_nothing_outside();
}

// Most cases first place a link that is harmless by itself and then an entry that uses it. A
// symbolic link's target counts from the link's folder, so "../../outside" in dest/m leads to the
// folder beside dest. A hard link's target counts from the destination, so there
// "../outside/secret" with one step up is enough.
INSTANTIATE_TEST_SUITE_P(
    Entries, HostileArchive,
    testing::Values(
        HostileCase{"AbsoluteLinkThenFileThroughIt",
                    [](const fs::path& out) { return json{symlink("m/out", out.string()), file("m/out/evil")}; }},
        HostileCase{"RelativeLinkUpThenFileThroughIt",
                    [](const fs::path&) { return json{symlink("m/up", "../../outside"), file("m/up/evil")}; }},
        HostileCase{"DeepParentsThroughALinkOut",
                    [](const fs::path& out) {
                        // The folders a, b and c do not exist, so creating the missing parents
                        // would already write outside, before the file itself is opened.
                        return json{symlink("m/l", out.string()), file("m/l/a/b/c/evil")};
                    }},
        HostileCase{"ChainOfLinksEndingOutside",
                    [](const fs::path& out) {
                        // The target of m/a is "b", which looks like a place inside. Only
                        // following the chain through m/b shows that it ends outside.
                        return json{symlink("m/b", out.string()), symlink("m/a", "b"), file("m/a/evil")};
                    }},
        HostileCase{"HardLinkWithDotDotToAFileOutside",
                    [](const fs::path&) { return json{folder("m/"), hardlink("m/h", "../outside/secret")}; }},
        HostileCase{"HardLinkToAnAbsolutePathOutside",
                    [](const fs::path& out) { return json{folder("m/"), hardlink("m/h", (out / "secret").string())}; }},
        HostileCase{"HardLinkThroughALinkOut",
                    [](const fs::path& out) {
                        // The hard link's target has no ".." and no leading slash. It leaves the
                        // destination through the link m/out, so checking the text of the target
                        // is not enough.
                        return json{symlink("m/out", out.string()), hardlink("m/h", "m/out/secret")};
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A link already at a file's path is replaced by the file, never written through.
TEST_F(ArchiveExtract, AFileReplacesALinkAtItsPath)
{
    // Opening m/f for writing without removing the link first would follow it and overwrite the
    // secret with "inside". The check of the secret's content at the end would catch that.
    auto extracted = extract(archive_of({symlink("m/f", (outside_ / "secret").string()), file("m/f", "inside")}));
    ASSERT_TRUE(extracted.ok()) << extracted.error();
    EXPECT_FALSE(fs::is_symlink(dest_ / "m/f"));
    EXPECT_EQ(tts_test::read_file(dest_ / "m/f"), "inside");
    expect_nothing_outside();
}

TEST_F(ArchiveExtract, ALinkOutsideMayExistButIsNeverFollowed)
{
    // This is the first half of a hostile case without the entry that goes through the link. The
    // link is stored with its target unchanged, and the extraction goes on.
    auto extracted = extract(archive_of({symlink("m/out", outside_.string()), file("m/next", "next")}));
    ASSERT_TRUE(extracted.ok()) << extracted.error();
    EXPECT_EQ(fs::read_symlink(dest_ / "m/out"), outside_);
    EXPECT_EQ(tts_test::read_file(dest_ / "m/next"), "next");
}

TEST_F(ArchiveExtract, TheFirstZeroBlockEndsTheArchiveAndBytesAfterTheStreamAreIgnored)
{
    // A tar archive normally ends with two zero blocks, but here a single one must already hide
    // m/behind. The trailing bytes follow the end of the compressed stream, and trying to read
    // them as a further stream would turn the success into an error.
    json layout{{"entries", {file("m/before"), {{"type", "zero-block"}}, file("m/behind")}},
              {"after", "trailing bytes that are not bzip2"}};
    auto extracted = extract(archive(layout));
    ASSERT_TRUE(extracted.ok()) << extracted.error();
    EXPECT_TRUE(fs::exists(dest_ / "m/before"));
    EXPECT_FALSE(fs::exists(dest_ / "m/behind"));
}

TEST_F(ArchiveExtract, AnArchiveWithoutEntriesUnpacksNothing)
{
    // A valid archive with no entries is a success, unlike a file of zero bytes, which fails for
    // lack of data.
    auto extracted = extract(archive_of(json::array()));
    ASSERT_TRUE(extracted.ok()) << extracted.error();
    EXPECT_TRUE(tree(dest_).empty());
}

// bzip2 hands out a block only once all of it has arrived, so the cut falls in
// the data of the large entry and the small one before it stays.
TEST_F(ArchiveExtract, ATruncatedArchiveFailsAndKeepsWhatCameBefore)
{
    // Level 1 makes bzip2 work in blocks of 100 kB, so the 400000 bytes spread over several blocks
    // and the first one, which holds m/small, survives the cut. At level 9 a block takes 900 kB:
    // everything would sit in one block, and half of it would yield nothing.
    json layout{{"entries", {file("m/small", "small"), file("m/large", tts_test::noise_text(400000))}}, {"level", 1}};
    auto whole = archive(layout);
    auto size = fs::file_size(whole);
    // The same layout is built twice: the whole archive gives the size, and the second one is cut
    // at half of it.
    layout["cut"] = size / 2;
    auto extracted = extract(archive(layout));
    ASSERT_FALSE(extracted.ok());
    EXPECT_TRUE(extracted.error().starts_with("extract model archive: m/large: ")) << extracted.error();
    EXPECT_EQ(tts_test::read_file(dest_ / "m/small"), "small");
}

TEST_F(ArchiveExtract, OpeningAndReadingFailuresHaveTheirOwnTexts)
{
    auto missing = extract(base_.path() / "no-such.tar.bz2");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "open model archive: No such file or directory");

    auto plain = base_.path() / "plain.tar.bz2";
    // The content is long enough to be read but lacks the signature of a bzip2 stream, so opening
    // succeeds and the first read fails.
    tts_test::write_file(plain, std::string(2048, 'x'));
    auto not_bzip2 = extract(plain);
    ASSERT_FALSE(not_bzip2.ok());
    EXPECT_TRUE(not_bzip2.error().starts_with("read model archive")) << not_bzip2.error();
    EXPECT_NE(not_bzip2.error().find("not a bzip2 stream"), std::string::npos) << not_bzip2.error();

    auto empty = base_.path() / "empty.tar.bz2";
    // With no bytes there is no wrong signature to report, so the error is the early end of the
    // data.
    tts_test::write_file(empty, "");
    auto no_data = extract(empty);
    ASSERT_FALSE(no_data.ok());
    EXPECT_NE(no_data.error().find("unexpected end of data"), std::string::npos) << no_data.error();
}

TEST_F(ArchiveExtract, AFolderThatDeniesWritingStopsItsContent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind the superuser";
    // The folder's mode takes effect before its content is unpacked: with 0555 the owner may not
    // create m/inside, and the error names that entry and not the folder.
    auto extracted = extract(archive_of({folder("m/", 0555), file("m/inside")}));
    ASSERT_FALSE(extracted.ok());
    EXPECT_TRUE(extracted.error().starts_with("extract model archive: m/inside: ")) << extracted.error();
}

// The staged installation of a model from its archive.
class ModelInstall : public ArchiveExtract {
protected:
    // The model root is the fixture's destination folder, so expect_nothing_outside also covers
    // installations. The folder exists and is empty when a test starts.
    fs::path root_ = dest_;
    fs::path model_ = root_ / "vits-melo-tts-zh_en";

    // Builds the smallest archive that counts as a complete model of this kind. Another top folder
    // keeps the same files but puts them where the installation does not look.
    json model_entries(const std::string& top = "vits-melo-tts-zh_en")
    {
        return {folder(top + "/"), file(top + "/model.onnx", "m"), file(top + "/lexicon.txt", "l"),
                file(top + "/tokens.txt", "t")};
    }
    base::Result<void> install(const fs::path& path) { return tts::install_model_archive(ModelKind::Zh, path, root_); }
};

TEST_F(ModelInstall, ReplacesTheEarlierModelFolderWholeAndLeavesNoStaging)
{
    // A file that the new archive does not contain: it would survive if the new files were merely
    // copied over the old folder.
    tts_test::write_file(model_ / "stale.txt", "from an earlier install");
    auto entries = model_entries();
    entries.push_back(file("beside/other.txt"));
    auto installed = install(archive_of(entries));
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_TRUE(tts::model_present(ModelKind::Zh, root_));
    EXPECT_FALSE(fs::exists(model_ / "stale.txt"));
    // The comparison covers the whole root, so it also proves that beside/other.txt was not
    // carried over from the archive and that no staging folder is left.
    EXPECT_EQ(tree(root_), (std::set<std::string>{"vits-melo-tts-zh_en", "vits-melo-tts-zh_en/model.onnx",
                                                   "vits-melo-tts-zh_en/lexicon.txt",
                                                   "vits-melo-tts-zh_en/tokens.txt"}));
}

TEST_F(ModelInstall, AnArchiveWithoutTheModelsFilesInstallsNothing)
{
    // Unpacking itself succeeds here. The failure comes from the check for the model's files
    // afterwards, so its text lacks the "extract model archive" prefix.
    auto installed = install(archive_of(model_entries("another-name")));
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error(), "model files are missing after extraction");
    EXPECT_TRUE(tree(root_).empty()) << "neither a model folder nor the staging folder stays";
}

TEST_F(ModelInstall, AHostileArchiveLeavesNothingInOrOutsideTheModelRoot)
{
    // The model's files are complete, so their absence cannot be what fails the installation. The
    // last entry is, because it goes through the link placed before it.
    auto entries = model_entries();
    entries.push_back(file("../x", "escaped"));
    entries.push_back(file("/abs/y", "absolute"));
    entries.push_back(symlink("vits-melo-tts-zh_en/out", outside_.string()));
    entries.push_back(file("vits-melo-tts-zh_en/out/evil"));
    auto installed = install(archive_of(entries));
    ASSERT_FALSE(installed.ok());
    EXPECT_TRUE(installed.error().starts_with("extract model archive: ")) << installed.error();
    EXPECT_TRUE(tree(root_).empty());
    expect_nothing_outside();
}

TEST_F(ModelInstall, ALeftoverStagingFolderWithReadOnlyFoldersIsCleared)
{
    auto staging = tts::staging_folder(ModelKind::Zh, root_);
    tts_test::write_file(staging / "locked/file", "left from an ended run");
    // Without write permission on the folder, its owner cannot delete the file in it, and a plain
    // recursive removal would stop there. The installation has to give the permission back before
    // it clears the folder.
    fs::permissions(staging / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    auto installed = install(archive_of(model_entries()));
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(tts::model_present(ModelKind::Zh, root_));
}

TEST_F(ModelInstall, AModelSetAsideReplacesTheOneSetAsideBeforeAndCountsAsMissing)
{
    auto aside = tts::set_aside_folder(ModelKind::Zh, root_);
    EXPECT_EQ(aside, root_ / "vits-melo-tts-zh_en.broken");
    // The copy set aside earlier also holds a read-only folder, so replacing it needs the same
    // care as clearing a leftover staging folder.
    tts_test::write_file(aside / "locked/older.txt", "set aside before");
    fs::permissions(aside / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(install(archive_of(model_entries())).ok());

    auto set_aside = tts::set_aside_model(ModelKind::Zh, root_);
    ASSERT_TRUE(set_aside.ok()) << set_aside.error();
    EXPECT_FALSE(tts::model_present(ModelKind::Zh, root_));
    // older.txt is gone: the earlier copy is replaced as a whole and not merged with the new one.
    EXPECT_EQ(tree(root_), (std::set<std::string>{"vits-melo-tts-zh_en.broken", "vits-melo-tts-zh_en.broken/model.onnx",
                                                   "vits-melo-tts-zh_en.broken/lexicon.txt",
                                                   "vits-melo-tts-zh_en.broken/tokens.txt"}));
    // Without a model folder there is nothing to set aside, and the copy stays.
    auto before = tree(root_);
    // Removing the old copy before checking that there is a model to move would lose it in this
    // call, which must succeed and change nothing.
    auto again = tts::set_aside_model(ModelKind::Zh, root_);
    EXPECT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(tree(root_), before);
}

} // namespace
