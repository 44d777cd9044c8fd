/*
 * Checks the order, joining, pacing and failure handling of the queue behind shell::gui::post,
 * post_text and run_sync. The test thread declares itself the GUI thread with mark_gui_thread and
 * then iterates the default GLib context, which runs what was posted. Waiting texts with the same
 * consumer and key can arrive as one call, but they do not move past a posted job. Consumers
 * record into variables at file level, which the tests clear before use.
 */
#include "shell/gui_queue.h"

#include "shell/panic.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Written by jobs and consumers, which run on the thread that iterates the loop; that is why it
// needs no lock.
std::vector<std::string> ran;

void consume(const std::string& key, std::string text) { ran.push_back(key + "=" + text); }
// Differs from consume only in its mark, to show that an equal key does not join texts of
// different consumers.
void consume_elsewhere(const std::string& key, std::string text) { ran.push_back("other " + key + "=" + text); }

// Runs the loop until it has had nothing to do for 20 ms: texts may wait a
// millisecond for their pace.
void run_queue()
{
    // Monotonic time is in microseconds, so 20000 is the 20 ms. Each iteration that did some work
    // starts the quiet time again.
    gint64 quiet_since = g_get_monotonic_time();
    while (g_get_monotonic_time() - quiet_since < 20000) {
        if (g_main_context_iteration(nullptr, FALSE))
            quiet_since = g_get_monotonic_time();
        else
            g_usleep(100);
    }
}

TEST(GuiQueue, TextsWaitingBackToBackTravelTogetherAndNeverPassAPost)
{
    shell::gui::mark_gui_thread();
    ran.clear();
    // Posted from another thread, as the emitters do, while the GUI thread is busy.
    std::thread([] {
        using shell::gui::post;
        using shell::gui::post_text;
        post([] { ran.push_back("first"); });
        post_text(consume, "a", "1;");
        post_text(consume, "b", "2;");
        post_text(consume, "a", "3;");
        post_text(consume_elsewhere, "a", "4;");
        post_text(consume, "a", "5;");
        post([] { ran.push_back("answer"); });
        post_text(consume, "a", "6;");
    }).join();
    // The posting thread has been joined, so everything is queued before the first iteration. 3;
    // joins 1; across the text of key b. The text for the other consumer ends that run, so 5;
    // arrives by itself, and 6; stays behind the posted answer.
    run_queue();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "a=1;3;", "b=2;", "other a=4;", "a=5;", "answer", "a=6;"}));
}

TEST(GuiQueue, TextsPostedWhileABatchRunsJoinNothingOfIt)
{
    shell::gui::mark_gui_thread();
    ran.clear();
    shell::gui::post_text(consume, "a", "1;");
    // Posted from inside a job, 2; goes behind 3;, which was already waiting, and is not joined to
    // it although consumer and key are the same.
    shell::gui::post([] {
        ran.push_back("running");
        shell::gui::post_text(consume, "a", "2;");
    });
    shell::gui::post_text(consume, "a", "3;");
    run_queue();
    EXPECT_EQ(ran, (std::vector<std::string>{"a=1;", "running", "a=3;", "a=2;"}));
}

std::vector<gint64> text_runs;
std::string paced_texts;

void consume_paced(const std::string&, std::string text)
{
    // Notes when each call came; the test compares the gaps between neighbours.
    text_runs.push_back(g_get_monotonic_time());
    paced_texts += text;
}

TEST(GuiQueue, TextsAloneRunAMillisecondApartAtMostAndArriveWholeAndInOrder)
{
    shell::gui::mark_gui_thread();
    text_runs.clear();
    paced_texts.clear();
    std::string expected;
    for (int i = 0; i < 25; ++i)
        expected += std::to_string(i) + ";";
    // A piece every 200 µs, while the GUI thread runs its loop.
    std::thread poster([] {
        for (int i = 0; i < 25; ++i) {
            shell::gui::post_text(consume_paced, "a", std::to_string(i) + ";");
            g_usleep(200);
        }
    });
    run_queue();
    poster.join();
    // The first run may end during a pause of the poster longer than 20 ms; after the join nothing
    // more can come, so this one takes the rest.
    run_queue();
    EXPECT_EQ(paced_texts, expected);
    // The pace counts from the start of a run; a consumer is called a little later.
    for (std::size_t i = 1; i < text_runs.size(); ++i)
        EXPECT_GE(text_runs[i] - text_runs[i - 1], 900) << "runs " << i - 1 << " and " << i;
}

TEST(GuiQueue, APostNeverOvertakesTextsWaitingForTheirPace)
{
    shell::gui::mark_gui_thread();
    ran.clear();
    // A copy of ran, taken by the inner job when it runs. If that job overtook the waiting text,
    // "a=2;" would be missing from it.
    std::vector<std::string> seen;
    shell::gui::post_text(consume, "a", "1;");
    shell::gui::post([&] {
        // Within the pace of the text that ran just before.
        shell::gui::post_text(consume, "a", "2;");
        shell::gui::post([&] { seen = ran; });
    });
    // TRUE lets the iteration sleep until there is work; the inner job ends the loop, since ran
    // already holds an entry by then.
    while (seen.empty())
        g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1;", "a=2;"}));
}

TEST(GuiQueue, AJobThatFailsEndsOnlyItselfAndTheLaterJobsStillRun)
{
    shell::gui::mark_gui_thread();
    ran.clear();
    shell::gui::post([] { ran.push_back("first"); });
    // Three ways to fail follow: a standard exception, a panic and a consumer that throws. None
    // may leave the loop or take the waiting jobs with it.
    shell::gui::post([] { throw std::runtime_error("a failing job"); });
    shell::gui::post([] { shell::panic("a panicking job"); });
    shell::gui::post_text([](const std::string&, std::string) { throw std::runtime_error("a failing consumer"); },
                          "a", "1;");
    shell::gui::post_text(consume, "b", "2;");
    shell::gui::post([] { ran.push_back("last"); });
    run_queue();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "b=2;", "last"}));
}

TEST(GuiQueue, RunSyncHandsAFailureBackToTheWaitingThread)
{
    shell::gui::mark_gui_thread();
    std::string caught;
    std::atomic<bool> finished{false};
    // run_sync waits for the GUI thread, so it is called from a second thread while this one keeps
    // the loop going.
    std::thread caller([&] {
        try {
            shell::gui::run_sync([] { throw std::runtime_error("failed on the GUI thread"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        finished = true;
        shell::gui::post([] {});  // wakes the loop below
    });
    while (!finished)
        g_main_context_iteration(nullptr, TRUE);
    // After the join, caught can be read without a lock.
    caller.join();
    EXPECT_EQ(caught, "failed on the GUI thread");
}

} // namespace
