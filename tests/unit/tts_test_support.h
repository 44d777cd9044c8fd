// Helpers of the speech tests: awaiting a coroutine on the async runtime from
// a test thread (failing instead of hanging), temporary folders and files, and
// a fresh application data folder with the tiny test models installed in its
// model root.
#pragma once

#include "shell/app_context.h"
#include "shell/runtime.h"
#include "tts/model_files.h"

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tts_test {

// The coroutine's result; a coroutine that does not end within a minute
// aborts the test (it may hold references to the caller's frame).
template <typename T>
T await_on_runtime(asio::awaitable<T> work)
{
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    asio::co_spawn(
        shell::runtime::io(),
        [promise, work = std::move(work)]() mutable -> asio::awaitable<void> {
            promise->set_value(co_await std::move(work));
        },
        asio::detached);
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the coroutine did not end within 60 s";
        std::abort();
    }
    return future.get();
}

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quolva-tts-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file, making its folders first.
inline void write_file(const std::filesystem::path& path, std::string_view content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Writes to `out` the archive that the JSON text `layout` describes (see
// tests/tts_models/make_archives.py); the layout is kept beside it.
inline void make_archive(const std::string& layout, const std::filesystem::path& out)
{
    auto layout_path = out;
    layout_path += ".json";
    write_file(layout_path, layout);
    std::string command = "/usr/bin/python3 " QUOLVA_SOURCE_DIR "/tests/tts_models/make_archives.py layout '" +
                          layout_path.string() + "' '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// `size` letters that bzip2 cannot shrink much, the same for every run.
inline std::string noise_text(std::size_t size)
{
    std::string noise;
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245 + 12345;
        noise += static_cast<char>('a' + (x >> 16) % 26);
    }
    return noise;
}

// Points XDG_DATA_HOME at a fresh folder and installs the generated tiny
// models in the model root there. The folders stay until the test program
// ends: eSpeak NG inside the speech library keeps the phoneme data folder of
// the first English engine of the process for the rest of it.
class FreshDataFolder {
public:
    FreshDataFolder()
    {
        static std::vector<std::unique_ptr<TempDir>> kept_until_exit;
        const auto& data_home = kept_until_exit.emplace_back(std::make_unique<TempDir>())->path();
        shell::build_app_context();
        setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        auto root = tts::model_root();
        EXPECT_TRUE(root.ok()) << root.error();
        root_ = *root;
        std::filesystem::create_directories(root_);
        std::string command = "/usr/bin/python3 " QUOLVA_SOURCE_DIR "/tests/tts_models/make_tiny_models.py --out '" +
                              root_.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace tts_test
