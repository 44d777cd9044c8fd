// The background checks' core: what a sequence of lookups leaves in
// UPDATE_RESULT, when the tray is rebuilt and what the pages are told.
#include "main/update_checks.h"

#include "shell/event_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quolva;
using shell::update_state::UpdateResult;

using Found = base::Result<std::optional<UpdateResult>>;

TEST(BackgroundCheck, StoresWhatItFoundAndRebuildsTheTrayWhenItsFirstItemChanges)
{
    const UpdateResult update{"2.0.0", "1.0.0", "notes"};
    struct Step {
        Found found;
        CheckOutcome outcome;
        bool checked;
        bool announced;
        int rebuilds;
        const char* told;  // the payload of "update-status-changed", empty when none was sent
    };
    const Step steps[] = {
        {base::make_error("no network"), CheckOutcome::failed, false, false, 0, ""},
        // No update before any was found: the tray has nothing to take back.
        {std::optional<UpdateResult>(), CheckOutcome::no_update, true, false, 0, "null"},
        {std::optional<UpdateResult>(update), CheckOutcome::update_found, true, true, 1,
         R"({"version":"2.0.0","currentVersion":"1.0.0","body":"notes"})"},
        // The same update again: stored, told and rebuilt again.
        {std::optional<UpdateResult>(update), CheckOutcome::update_found, true, true, 2,
         R"({"version":"2.0.0","currentVersion":"1.0.0","body":"notes"})"},
        {base::make_error("the feed is down"), CheckOutcome::failed, true, true, 2, ""},
        {std::optional<UpdateResult>(), CheckOutcome::no_update, true, false, 3, "null"},
        {std::optional<UpdateResult>(), CheckOutcome::no_update, true, false, 3, "null"},
    };
    std::vector<std::string> told;
    auto listener = shell::events::listen("update-status-changed", [&](const std::string& p) { told.push_back(p); });
    int rebuilds = 0;
    int index = 0;
    for (const auto& step : steps) {
        told.clear();
        CheckOutcome outcome = run_background_check([&] { return step.found; }, [&] { ++rebuilds; });
        EXPECT_EQ(outcome, step.outcome) << "step " << index;
        auto status = shell::update_state::get_update_result();
        EXPECT_EQ(status.checked, step.checked) << "step " << index;
        EXPECT_EQ(status.result.has_value(), step.announced) << "step " << index;
        EXPECT_EQ(rebuilds, step.rebuilds) << "step " << index;
        EXPECT_EQ(told, std::string(step.told).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{step.told})
            << "step " << index;
        ++index;
    }
    shell::events::unlisten(listener);
}

} // namespace
