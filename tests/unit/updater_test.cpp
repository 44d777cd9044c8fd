// The updater against a feed held in memory: what a check makes of the
// manifest, what a download accepts, and what the installer is handed. The
// package and its signatures were made by the minisign tool with the test
// key that the test build compiles in.
#include "base/gobject_ptr.h"
#include "shell/app_context.h"
#include "shell/plugins/package_install.h"
#include "shell/plugins/updater.h"

#include "file_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace shell::plugins;
namespace fs = std::filesystem;

const std::string kPackage = "release 2.0.0 package bytes\n";
const std::string kSignature =
    "untrusted comment: signature from the test key\n"
    "RUS4GEXRyPVJ69OIY+M1AMZRtfg51+AeyZmrvBpWkCqzyHM9IQmG5K56e4ZjGk0/tHZb2cr/jaVnXlru7n3JgRdyjw3PwwWYCgU=\n"
    "trusted comment: timestamp:1700000000\tfile:data\n"
    "uPZt6YdkMYvy+a8L61Bg2fH2s5B90lkjSqUfyhBujSKfCuTvMdbsXyZwO8w1rY1L03EI0bmpDYIhzEE1KO+bDA==\n";

std::string base64(const std::string& text)
{
    base::GCharPtr encoded(g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size()));
    return encoded.get();
}

std::string manifest(const std::string& version, const std::string& signature = kSignature,
                     const char* platform = "linux-x86_64")
{
    nlohmann::json m = {{"version", version},
                        {"notes", "- better\n- faster"},
                        {"pub_date", "2025-05-01T12:00:00Z"},
                        {"platforms", {{platform, {{"url", "https://feed.test/p.deb"}, {"signature", base64(signature)}}}}}};
    return m.dump();
}

// Answers each address from a table; a missing one fails as a request would.
struct Feed {
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;

    UpdaterTransport transport()
    {
        return {[this](const std::string& url, const DownloadProgress* progress) -> base::Result<std::string> {
            asked.push_back(url);
            auto it = files.find(url);
            if (it == files.end())
                return base::make_error(url + " answered HTTP status 404");
            if (progress && progress->started)
                progress->started(it->second.size());
            for (std::size_t at = 0; progress && progress->chunk && at < it->second.size(); at += 10)
                progress->chunk(std::min<std::size_t>(10, it->second.size() - at));
            return it->second;
        }};
    }
};

class UpdaterTest : public testing::Test {
protected:
    static void SetUpTestSuite() { shell::build_app_context(); }

    Updater updater(std::vector<std::string> endpoints = {"https://feed.test/latest.json"})
    {
        auto settings = Updater::settings_from_app_context();
        EXPECT_TRUE(settings) << settings.error();
        settings->endpoints = std::move(endpoints);
        auto built = Updater::build(*settings, feed.transport());
        EXPECT_TRUE(built) << built.error();
        return *built;
    }

    Feed feed;
};

TEST_F(UpdaterTest, OffersOnlyANewerVersion)
{
    const std::pair<const char*, bool> cases[] = {
        {"2.0.0", true}, {"1.0.1", true}, {"1.1.0-beta.1", true}, {"1.0.0", false},
        {"1.0.0-rc.1", false}, {"0.9.9", false}, {"1.0.0+other-build", false},
    };
    for (const auto& [version, offered] : cases) {
        feed.files["https://feed.test/latest.json"] = manifest(version);
        auto found = updater().check();
        ASSERT_TRUE(found) << version << ": " << found.error();
        ASSERT_EQ(found->has_value(), offered) << version;
        if (offered) {
            const Update& update = **found;
            EXPECT_EQ(update.version, version);
            EXPECT_EQ(update.current_version, "1.0.0");
            EXPECT_EQ(update.body, "- better\n- faster");
            EXPECT_EQ(update.date, "2025-05-01T12:00:00Z");
            EXPECT_EQ(update.download_url, "https://feed.test/p.deb");
        }
    }
}

TEST_F(UpdaterTest, ACheckFailsWithTheReason)
{
    EXPECT_EQ(updater().check().error(),
              "the release manifest could not be fetched: https://feed.test/latest.json answered HTTP status 404");
    feed.files["https://feed.test/latest.json"] = "not a manifest";
    EXPECT_EQ(updater().check().error(), "the release manifest is not a JSON object");
    feed.files["https://feed.test/latest.json"] = manifest("2.0.0", kSignature, "linux-riscv64");
    EXPECT_EQ(updater().check().error(), "the release manifest offers version 2.0.0 for no linux-x86_64 machine");
    EXPECT_EQ(updater({}).check().error(), "no update feed is configured");
}

TEST_F(UpdaterTest, TriesTheFeedsInTurn)
{
    feed.files["https://second.test/latest.json"] = manifest("2.0.0");
    auto found = updater({"https://first.test/latest.json", "https://second.test/latest.json"}).check();
    ASSERT_TRUE(found && *found);
    EXPECT_EQ(feed.asked, (std::vector<std::string>{"https://first.test/latest.json", "https://second.test/latest.json"}));
}

TEST_F(UpdaterTest, ADownloadThatVerifiesIsReportedAndKept)
{
    feed.files["https://feed.test/latest.json"] = manifest("2.0.0");
    feed.files["https://feed.test/p.deb"] = kPackage;
    auto update = updater().check();
    std::vector<std::string> heard;
    DownloadProgress progress{
        [&](std::optional<std::uint64_t> length) { heard.push_back("Started " + std::to_string(length.value_or(0))); },
        [&](std::size_t chunk) { heard.push_back("Progress " + std::to_string(chunk)); },
        [&] { heard.push_back("Finished"); },
    };
    ASSERT_TRUE(update && *update);
    auto package = updater().download(**update, progress);
    ASSERT_TRUE(package) << package.error();
    EXPECT_EQ(*package, kPackage);
    EXPECT_EQ(heard, (std::vector<std::string>{"Started 28", "Progress 10", "Progress 10", "Progress 8", "Finished"}));
}

TEST_F(UpdaterTest, ADownloadThatDoesNotVerifyIsRefused)
{
    std::string flipped = kPackage;
    flipped[0] ^= 0x20;
    const std::tuple<const char*, std::string, std::string, std::string> cases[] = {
        {"a flipped byte", flipped, base64(kSignature), "the update was refused: the signature does not match the data"},
        {"an edited trusted comment", kPackage, base64(std::string(kSignature).replace(kSignature.find("file:data"), 9, "file:other")),
         "the update was refused: the trusted comment does not match its signature"},
        {"a signature that is no Base64", kPackage, "%%%", "the update was refused: its signature is not Base64"},
    };
    for (const auto& [what, bytes, signature, error] : cases) {
        feed.files["https://feed.test/p.deb"] = bytes;
        Update update{"2.0.0", "1.0.0", {}, {}, "https://feed.test/p.deb", signature};
        auto package = updater().download(update, {});
        ASSERT_FALSE(package) << what;
        EXPECT_EQ(package.error(), error) << what;
    }
    Update missing{"2.0.0", "1.0.0", {}, {}, "https://feed.test/gone.deb", base64(kSignature)};
    EXPECT_EQ(updater().download(missing, {}).error(),
              "the update could not be downloaded: https://feed.test/gone.deb answered HTTP status 404");
}

// A stand-in for pkexec that keeps its arguments and the package it was given.
class PackageInstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) / ("package-install-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        stand_in = dir / "pkexec";
        setenv("QUOLVA_PKEXEC", stand_in.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QUOLVA_PKEXEC");
        fs::remove_all(dir);
    }
    void write_stand_in(int status)
    {
        write_file_text(stand_in, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "args").string() + "'\ncp \"$3\" '" +
                                      (dir / "package").string() + "'\nexit " + std::to_string(status) + "\n");
        fs::permissions(stand_in, fs::perms::owner_all);
    }

    fs::path dir, stand_in;
};

TEST_F(PackageInstallTest, HandsDpkgThePackageInAPrivateFolderAndRemovesIt)
{
    write_stand_in(0);
    auto installed = install_debian_package(kPackage);
    ASSERT_TRUE(installed) << installed.error();
    const std::string args = file_text(dir / "args");
    const std::string path = args.substr(args.find("-i\n") + 3, args.size() - args.find("-i\n") - 4);
    EXPECT_EQ(args, "dpkg\n-i\n" + path + "\n");
    EXPECT_EQ(file_text(dir / "package"), kPackage);
    EXPECT_FALSE(fs::exists(fs::path(path).parent_path())) << path;
}

TEST_F(PackageInstallTest, AFailingInstallerIsAnError)
{
    write_stand_in(3);
    auto installed = install_debian_package(kPackage);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "the update was not installed: " + stand_in.string() + " ended with status 3");
    setenv("QUOLVA_PKEXEC", (dir / "missing").c_str(), 1);
    installed = install_debian_package(kPackage);
    ASSERT_FALSE(installed);
    EXPECT_TRUE(installed.error().starts_with("the installer could not be started: ")) << installed.error();
}

TEST(DebianInstallCommand, IsPkexecDpkgInstall)
{
    unsetenv("QUOLVA_PKEXEC");
    EXPECT_EQ(debian_install_command("/tmp/x/update.deb"),
              (std::vector<std::string>{"pkexec", "dpkg", "-i", "/tmp/x/update.deb"}));
}

} // namespace
