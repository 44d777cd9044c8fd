#include "utils/clipboard_capture.h"

#include "utils/clipboard.h"
#include "xclip_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR earlier image", 30);

enum class Earlier { text, image, nothing };

void put_earlier(Earlier earlier)
{
    switch (earlier) {
    case Earlier::text:
        xclip_in("PREV");
        break;
    case Earlier::image:
        xclip_in(kPng, "image/png");
        break;
    case Earlier::nothing:
        ASSERT_TRUE(utils::Clipboard::open()->clear());
        break;
    }
}

void expect_earlier_back(Earlier earlier)
{
    switch (earlier) {
    case Earlier::text:
        EXPECT_EQ(xclip_out(), "PREV");
        break;
    case Earlier::image:
        EXPECT_EQ(xclip_out("image/png"), kPng);
        EXPECT_EQ(xclip_out(), std::nullopt);
        break;
    case Earlier::nothing:
        EXPECT_EQ(xclip_out("TARGETS"), std::nullopt) << "the clipboard still has an owner";
        break;
    }
}

struct CaptureCase {
    const char* name;
    Earlier earlier;
    std::optional<std::string> copied;  // what the application puts on the clipboard, if anything
    std::string captured;
};

class Capture : public testing::TestWithParam<CaptureCase> {};

// xclip stands in for the application that answers the copy chord.
TEST_P(Capture, ReadsTheCopyAndPutsTheEarlierContentBack)
{
    const auto& c = GetParam();
    put_earlier(c.earlier);
    auto started = std::chrono::steady_clock::now();
    auto captured = utils::capture_through_clipboard([&]() -> base::Result<void> {
        EXPECT_EQ(xclip_out(), "") << "the marker should be on the clipboard before the chord";
        if (c.copied)
            xclip_in(*c.copied);
        return {};
    });
    EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
    ASSERT_TRUE(captured) << captured.error();
    EXPECT_EQ(*captured, c.captured);
    expect_earlier_back(c.earlier);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Capture,
    testing::Values(CaptureCase{"text_selected", Earlier::text, "  hello\r\n", "  hello\r\n"},
                    CaptureCase{"over_an_image", Earlier::image, "word", "word"},
                    CaptureCase{"over_nothing", Earlier::nothing, "word", "word"},
                    CaptureCase{"nothing_selected", Earlier::text, std::nullopt, ""},
                    CaptureCase{"nothing_selected_over_an_image", Earlier::image, std::nullopt, ""},
                    CaptureCase{"nothing_selected_over_nothing", Earlier::nothing, std::nullopt, ""},
                    CaptureCase{"blank_selection", Earlier::text, " \t\r\n\u3000", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureFailure, AReadBackWithoutTextIsNothingAndTheEarlierTextComesBack)
{
    put_earlier(Earlier::text);
    auto captured = utils::capture_through_clipboard([]() -> base::Result<void> {
        xclip_in(kPng, "image/png");  // the application copied only an image
        return {};
    });
    ASSERT_TRUE(captured) << captured.error();
    EXPECT_EQ(*captured, "");
    expect_earlier_back(Earlier::text);
}

TEST(CaptureFailure, ARefusedChordStillPutsTheEarlierTextBack)
{
    put_earlier(Earlier::text);
    auto captured = utils::capture_through_clipboard([] { return base::Result<void>(base::make_error("refused")); });
    ASSERT_FALSE(captured);
    EXPECT_EQ(captured.error(), "refused");
    expect_earlier_back(Earlier::text);
}

// Without serialising whole captures, the second would save the first one's
// marker as the content to put back, and the user's text would be lost.
TEST(CaptureConcurrency, OverlappingCapturesLeaveTheUsersText)
{
    put_earlier(Earlier::text);
    auto copy_word = [](const char* word) {
        return [word]() -> base::Result<void> {
            xclip_in(word);
            return {};
        };
    };
    base::Result<std::string> first = std::string(), second = std::string();
    std::thread a([&] { first = utils::capture_through_clipboard(copy_word("one")); });
    std::thread b([&] { second = utils::capture_through_clipboard(copy_word("two")); });
    a.join();
    b.join();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, "one");
    EXPECT_EQ(*second, "two");
    expect_earlier_back(Earlier::text);
}

} // namespace
