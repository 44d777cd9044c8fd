/*
 * Runs one writing session from capture to end. writing_command() claims the run, copies the
 * selection or else the whole content, and emits it as "writing-text"; the typed pieces then read
 * the two first-chunk flags, and finish_writing() ends the run. IS_WRITING admits one run at a
 * time, and its activity time lets a new run replace one that has gone quiet.
 */
#include "writing/writing_session.h"

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "shell/event_bus.h"
#include "shell/panic.h"
#include "shell/plugins/analytics_plugin.h"
#include "utils/clipboard_capture.h"
#include "utils/key_chords.h"
#include "utils/key_simulator.h"
#include "windows/writing_indicator.h"

#include <pthread.h>

#include <system_error>
#include <thread>

namespace writing {

base::Locked<RunState> IS_WRITING;
// True until the run's first piece is typed; the typing clears it.
base::Locked<bool> IS_FIRST_CHUNK{true};
// True when the run took the whole content, which makes the first piece select everything again
// before it is typed.
base::Locked<bool> FIRST_CHUNK_MODE{true};

namespace {

using namespace std::chrono_literals;

constexpr auto kIndicatorLinger = 700ms;

// Takes the run unless one is in progress.
bool start_run()
{
    // The check and the claim share one lock, so two commands at once cannot both take the run.
    return IS_WRITING.with_locked([](RunState& state) {
        auto now = Clock::now();
        if (run_in_progress(state, now))
            return false;
        state = RunState{true, now};
        return true;
    });
}

void set_flag(base::Locked<bool>& flag, bool value)
{
    flag.with_locked([value](bool& stored) { stored = value; });
}

// Emits "writing-text" when some page can take it: a text that is not UTF-8
// cannot travel as JSON, and with no listener no page would ever finish the run.
bool hand_over(const std::string& text)
{
    if (!base::is_valid_utf8(text) || !shell::events::has_listener("writing-text"))
        return false;
    shell::events::emit("writing-text", text);
    note_run_activity();
    return true;
}

} // namespace

bool run_in_progress(const RunState& state, Clock::time_point now)
{
    // A run idle for exactly the bound already counts as over, though its `writing` flag is still
    // set.
    return state.writing && now - state.last_activity < kAbandonedRunBound;
}

void note_run_activity()
{
    // Only a live run is refreshed, so a piece typed after the end does not revive it.
    IS_WRITING.with_locked([](RunState& state) {
        if (state.writing)
            state.last_activity = Clock::now();
    });
}

WritingGuard::~WritingGuard()
{
    // Ends the run on each way out of writing_command() unless the text was handed over; from then
    // on finish_writing() ends it.
    if (!keep)
        IS_WRITING.with_locked([](RunState& state) { state.writing = false; });
}

std::string whole_content_for_page(std::string_view content)
{
    // Drops one final CRLF, then the loop turns the others into LF: "a\r\nb\r\n" becomes "a\nb". A
    // lone CR and a final bare LF stay.
    if (content.ends_with("\r\n"))
        content.remove_suffix(2);
    std::string text;
    text.reserve(content.size());
    for (std::size_t at = 0; at < content.size(); ++at) {
        if (content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n')
            continue;
        text += content[at];
    }
    return text;
}

base::Result<void> writing_command()
{
    if (!start_run())
        return {};
    // Created only after the claim: a guard made earlier would end the other run when this command
    // is turned away.
    WritingGuard guard;
    shell::plugins::track_event("writing");
    set_flag(IS_FIRST_CHUNK, true);
    windows::CACHED_ANCHOR.with_locked([](auto& anchor) { anchor.reset(); });

    auto keys = utils::KeySimulator::open();
    if (!keys)
        return base::make_error(keys.error());

    auto selected = utils::get_selected_text_by_clipboard(*keys, false);
    if (selected && !selected->empty()) {
        // The selection stays selected, so the first piece typed replaces it.
        set_flag(FIRST_CHUNK_MODE, false);
        // The flag above is set before the text goes out, because typing may start as soon as a
        // page has it.
        guard.keep = hand_over(*selected);
        return {};
    }

    if (auto sent = utils::select_all(*keys); !sent)
        return sent;
    auto whole = utils::get_selected_text_by_clipboard(*keys, true);
    // A failed capture becomes empty text, which counts as blank, so the run ends without an
    // error.
    auto text = whole_content_for_page(whole ? *whole : std::string());
    if (!base::is_blank(text)) {
        set_flag(FIRST_CHUNK_MODE, true);
        guard.keep = hand_over(text);
    }
    return {};
}

base::Result<void> finish_writing()
{
    IS_WRITING.with_locked([](RunState& state) { state.writing = false; });
    set_flag(IS_FIRST_CHUNK, true);
    shell::events::emit("writing-indicator-finish", nullptr);

    // Taken before the thread starts. If it is 3 here and a new run shows the indicator during the
    // wait, the count becomes 4 and the hide for 3 does nothing.
    auto showing = windows::writing_indicator_showing();
    try {
        // Waiting on a separate thread spares the caller the 700 ms.
        std::thread([showing] {
            pthread_setname_np(pthread_self(), "indicator-hide");
            shell::run_guarded([showing] {
                std::this_thread::sleep_for(kIndicatorLinger);
                windows::hide_writing_indicator_of(showing);
            });
        }).detach();
    } catch (const std::system_error&) {
        // The run is already over and the finish event sent; only the delayed hide is lost.
        return base::make_error("failed to spawn thread");
    }
    return {};
}

} // namespace writing
