/*
 * Turns text into simulated key presses, one line at a time with Return between lines. Inserting
 * into the remembered window adds an activation and a fixed wait in front of the same typing path.
 * The first error ends the work, and whatever was typed before it stays in the target.
 */
#include "insertion/insert_text.h"

#include "insertion/active_window.h"
#include "utils/key_chords.h"
#include "utils/key_simulator.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace insertion {
namespace {

using namespace std::chrono_literals;

constexpr auto kAfterTyping = 80ms;
constexpr auto kAfterActivation = 200ms;

// libxdo types a line feed as the Linefeed keysym, which text inputs ignore;
// a keyboard breaks a line with Return.
base::Result<void> type_keeping_line_breaks(utils::KeySimulator& keys, std::string_view text)
{
    // "a\n\nb" becomes a, Return, Return, b; empty lines skip type_text() but keep their Return.
    for (;;) {
        auto line_end = text.find('\n');
        if (auto line = text.substr(0, line_end); !line.empty())
            if (auto typed = keys.type_text(line); !typed)
                return typed;
        // This must come before remove_prefix(): npos + 1 wraps to 0 and the loop would never end.
        if (line_end == std::string_view::npos)
            return {};
        if (auto broken = keys.key("Return", utils::KeyDirection::click); !broken)
            return broken;
        text.remove_prefix(line_end + 1);
    }
}

} // namespace

base::Result<void> replace_input_with_text(std::string_view text)
{
    if (text.empty())
        return {};
    auto keys = utils::KeySimulator::open();
    if (!keys)
        return base::make_error(keys.error());
    {
        // One lock spans all lines, so other holders of INPUT_LOCK cannot type in between; the
        // pause comes after its release.
        std::lock_guard typing(utils::INPUT_LOCK);
        if (auto typed = type_keeping_line_breaks(*keys, text); !typed)
            return typed;
    }
    std::this_thread::sleep_for(kAfterTyping);
    return {};
}

base::Result<void> insert_translation_into_previous_input(std::string_view text)
{
    if (auto focused = focus_previous_window(); !focused)
        return focused;
    // Activation is only requested above, so typing at once could reach the window that still has
    // the focus.
    std::this_thread::sleep_for(kAfterActivation);
    return replace_input_with_text(text);
}

} // namespace insertion
