/*
 * Sends short key sequences through the caller's KeySimulator, holding a mutex from the first
 * event to the last. Two threads that use the same mutex therefore cannot mix their events, while
 * chords under different mutexes still can.
 */
#include "utils/key_chords.h"

#include <array>

namespace utils {

std::mutex COPY_PASTE;
std::mutex SELECT_ALL;
std::mutex INPUT_LOCK;

base::Result<void> up_control_keys(KeySimulator& keys)
{
    static constexpr std::array<std::string_view, 5> held_by_hotkeys = {"Control_L", "Alt_L", "Shift_L", "space",
                                                                        "Tab"};
    for (auto key : held_by_hotkeys)
        if (auto sent = keys.key(key, KeyDirection::release); !sent)
            return sent;
    return {};
}

base::Result<void> control_chord(KeySimulator& keys, std::mutex& lock, std::string_view letter)
{
    // Taken before the releases, because another chord on this lock that released Control_L
    // between our press and click would turn the shortcut into a plain typed letter.
    std::lock_guard guard(lock);
    if (auto sent = up_control_keys(keys); !sent)
        return sent;
    if (auto sent = keys.key("Control_L", KeyDirection::press); !sent)
        return sent;
    if (auto sent = keys.key(letter, KeyDirection::click); !sent)
        return sent;
    return keys.key("Control_L", KeyDirection::release);
}

base::Result<void> select_all(KeySimulator& keys) { return control_chord(keys, SELECT_ALL, "a"); }

base::Result<void> copy(KeySimulator& keys) { return control_chord(keys, COPY_PASTE, "c"); }

base::Result<void> right_arrow_click(KeySimulator& keys)
{
    std::lock_guard guard(INPUT_LOCK);
    return keys.key("Right", KeyDirection::click);
}

} // namespace utils
