#include "writing/writing_session.h"

#include "windows/writing_indicator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using writing::Clock;
using writing::RunState;

struct ContentCase {
    std::string content;
    std::string for_page;
};

TEST(WholeContent, DropsOneFinalCrLfAndTurnsTheOthersIntoLineFeeds)
{
    const std::vector<ContentCase> cases = {
        {"line1\r\nline2\r\n", "line1\nline2"},
        {"line1\r\nline2\r\n\r\n", "line1\nline2\n"},
        {"ends in a line feed\n", "ends in a line feed\n"},
        {"lone\rcarriage return", "lone\rcarriage return"},
        {"cr at the end\r", "cr at the end\r"},
        {"\r\r\n", "\r"},
        {"\r\n", ""},
        {"", ""},
        {"  spaced  \r\n", "  spaced  "},
        {"a\n\rb", "a\n\rb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writing::whole_content_for_page(c.content), c.for_page) << c.content;
}

TEST(RunInProgress, HoldsFromTheStartUntilTheEndOrTheAbandonBound)
{
    auto now = Clock::now();
    struct Case {
        RunState state;
        bool in_progress;
    };
    const std::vector<Case> cases = {
        {{false, now}, false},
        {{true, now}, true},
        {{true, now - writing::kAbandonedRunBound + 1s}, true},
        {{true, now - writing::kAbandonedRunBound}, false},
        {{true, now - 24h}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writing::run_in_progress(c.state, now), c.in_progress);
}

void set_run(RunState state)
{
    writing::IS_WRITING.with_locked([&](RunState& stored) { stored = state; });
}

bool writing_flag()
{
    return writing::IS_WRITING.with_locked([](const RunState& s) { return s.writing; });
}

// Without a display the keyboard cannot be reached: a run that starts fails
// at once, and the guard must end it.
class WritingWithoutDisplay : public testing::Test {
protected:
    void SetUp() override { unsetenv("DISPLAY"); }
};

TEST_F(WritingWithoutDisplay, ASecondPressDuringARunDoesNothing)
{
    set_run({true, Clock::now()});
    auto started = Clock::now();
    EXPECT_TRUE(writing::writing_command());
    EXPECT_LT(Clock::now() - started, 50ms);
    EXPECT_TRUE(writing_flag());
}

TEST_F(WritingWithoutDisplay, ARunThatFailsToStartIsReleased)
{
    set_run({false, {}});
    auto failed = writing::writing_command();
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("keyboard simulation"), std::string::npos) << failed.error();
    EXPECT_FALSE(writing_flag());
    EXPECT_TRUE(writing::IS_FIRST_CHUNK.with_locked([](bool first) { return first; }));
}

TEST_F(WritingWithoutDisplay, AnAbandonedRunNoLongerBlocksTheHotkey)
{
    set_run({true, Clock::now() - writing::kAbandonedRunBound - 1s});
    // The command starts a new run, which is what reaches for the keyboard.
    EXPECT_FALSE(writing::writing_command());
    EXPECT_FALSE(writing_flag());
}

TEST(WritingGuard, ReleasesTheRunUnlessKept)
{
    set_run({true, Clock::now()});
    { writing::WritingGuard guard; }
    EXPECT_FALSE(writing_flag());

    set_run({true, Clock::now()});
    {
        writing::WritingGuard guard;
        guard.keep = true;
    }
    EXPECT_TRUE(writing_flag());
}

TEST(FinishWriting, ResetsTheFlagsAndEmptiesThePendingLanguageLater)
{
    set_run({true, Clock::now()});
    writing::IS_FIRST_CHUNK.with_locked([](bool& first) { first = false; });
    writing::FIRST_CHUNK_MODE.with_locked([](bool& mode) { mode = false; });
    windows::WRITING_INDICATOR_PENDING_LANG.with_locked([](auto& lang) { lang = "de"; });

    ASSERT_TRUE(writing::finish_writing());
    EXPECT_FALSE(writing_flag());
    EXPECT_TRUE(writing::IS_FIRST_CHUNK.with_locked([](bool first) { return first; }));
    EXPECT_FALSE(writing::FIRST_CHUNK_MODE.with_locked([](bool mode) { return mode; }));

    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(windows::get_writing_indicator_pending_lang(), "de");
    auto deadline = Clock::now() + 3s;
    while (windows::get_writing_indicator_pending_lang() && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(windows::get_writing_indicator_pending_lang());
}

} // namespace
