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

} // namespace

shell::Result<void> replace_input_with_text(std::string_view text)
{
    if (text.empty())
        return {};
    auto keys = utils::KeySimulator::open();
    if (!keys)
        return shell::make_error(keys.error());
    {
        std::lock_guard typing(utils::INPUT_LOCK);
        if (auto typed = keys->type_text(text); !typed)
            return typed;
    }
    std::this_thread::sleep_for(kAfterTyping);
    return {};
}

shell::Result<void> insert_translation_into_previous_input(std::string_view text)
{
    if (auto focused = focus_previous_window(); !focused)
        return focused;
    std::this_thread::sleep_for(kAfterActivation);
    return replace_input_with_text(text);
}

} // namespace insertion
