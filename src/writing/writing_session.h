// The writing session: the native half of the writing assistant. The page
// starts a run with writing_command(), which captures the text of the input
// holding the keyboard focus (its selection, else its whole content) and hands
// it over as "writing-text"; the page has it translated, types the pieces back
// with write_to_input() (typing.h) and ends the run with finish_writing(),
// which announces "writing-indicator-finish" and takes the indicator down
// 700 ms later. While a run is in progress a second writing_command() does
// nothing. The commands simulate keys and wait: call them off the GUI thread.
#pragma once

#include "base/locked.h"
#include "base/result.h"

#include <chrono>
#include <string>
#include <string_view>

namespace writing {

using Clock = std::chrono::steady_clock;

// A run is in progress from its start in writing_command() until
// finish_writing(). A page that went away never finishes its run, so a run
// with no sign of life for this long counts as over.
inline constexpr std::chrono::minutes kAbandonedRunBound{5};

struct RunState {
    bool writing = false;
    Clock::time_point last_activity{};  // the start, the hand-over or the last typed piece
};

extern base::Locked<RunState> IS_WRITING;
// The next piece typed is the first of its run.
extern base::Locked<bool> IS_FIRST_CHUNK;
// Before the first piece is typed, everything in the input is selected: the
// run took the input's whole content rather than its selection.
extern base::Locked<bool> FIRST_CHUNK_MODE;

// True while `state` is a run that has shown a sign of life within the bound.
bool run_in_progress(const RunState& state, Clock::time_point now);

// Marks the run in progress, if any, as alive now.
void note_run_activity();

// Releases IS_WRITING when it leaves writing_command() without handing a text
// over, whether the command returns or fails.
struct WritingGuard {
    bool keep = false;

    WritingGuard() = default;
    WritingGuard(const WritingGuard&) = delete;
    WritingGuard& operator=(const WritingGuard&) = delete;
    ~WritingGuard();
};

// The input's whole content as the page gets it: one final CR LF removed,
// every other CR LF turned into a line feed; lone CRs and LFs stay.
std::string whole_content_for_page(std::string_view content);

// Starts a run unless one is in progress: sends the analytics event
// "writing", captures the selection, else selects everything and captures
// that, and emits "writing-text" when there is a text. A text that no page
// can receive ends the run at once. Fails when the keyboard cannot be reached
// or the select-all chord is refused; the run has ended then.
base::Result<void> writing_command();

// Ends the run (also when none is in progress), emits
// "writing-indicator-finish" and, 700 ms later on a thread of its own, takes
// the writing indicator down unless a newer run has shown it meanwhile.
base::Result<void> finish_writing();

} // namespace writing
