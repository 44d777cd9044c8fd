// A window whose page loads on demand is built with an empty view; its page
// loads when the window is first shown or when something must run in it, and
// what waits for the page runs once the load has finished, in the order it
// asked, or at once when the page is there already.
#include "gui_test_home.h"
#include "shell/window.h"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class PageOnDemand : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(start_gui_test("page-on-demand")) << "no display";
    }

    static std::shared_ptr<shell::Window> build(const std::string& label, bool on_demand)
    {
        shell::WindowBuilder builder;
        builder.label = label;
        builder.page = "/pages/dummy.html";
        builder.visible = false;
        builder.page_on_demand = on_demand;
        auto built = shell::build_window(builder);
        EXPECT_TRUE(built) << built.error();
        return built ? *built : nullptr;
    }

    // Runs the main loop until `done` holds or the time is up; answers `done`.
    static bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(nullptr, FALSE);
        return done();
    }

    static std::string uri(const shell::Window& window)
    {
        const char* shown = webkit_web_view_get_uri(window.web_view());
        return shown ? shown : "";
    }
};

TEST_F(PageOnDemand, AWindowWithoutTheFlagLoadsItsPageAsItIsBuilt)
{
    auto window = build("loads-at-once", false);
    ASSERT_TRUE(window);
    EXPECT_TRUE(uri(*window).ends_with("/pages/dummy.html")) << uri(*window);
    shell::forget_window(*window);
}

TEST_F(PageOnDemand, ThePageWaitsUntilSomethingMustRunInItAndThenRunsWhatWaitedInOrder)
{
    auto window = build("loads-for-a-script", true);
    ASSERT_TRUE(window);
    run_until([] { return false; }, 300ms);
    EXPECT_EQ(uri(*window), "");

    std::vector<std::string> ran;
    window->with_page_loaded([&] { ran.push_back("first, after " + uri(*window)); });
    window->with_page_loaded([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "ran before the page had loaded";
    ASSERT_TRUE(run_until([&] { return ran.size() == 2; })) << "what waited did not run";
    EXPECT_TRUE(ran[0].ends_with("/pages/dummy.html")) << ran[0];
    EXPECT_EQ(ran[1], "second");
    EXPECT_FALSE(webkit_web_view_is_loading(window->web_view()));

    // The page is there: a later caller runs at once, and nothing loads again.
    bool again = false;
    window->with_page_loaded([&] { again = true; });
    EXPECT_TRUE(again);
    shell::forget_window(*window);
}

TEST_F(PageOnDemand, ShowingTheWindowLoadsItsPage)
{
    auto window = build("loads-when-shown", true);
    ASSERT_TRUE(window);
    EXPECT_EQ(uri(*window), "");
    ASSERT_TRUE(window->show());
    EXPECT_TRUE(uri(*window).ends_with("/pages/dummy.html")) << uri(*window);
    shell::forget_window(*window);
}

} // namespace
