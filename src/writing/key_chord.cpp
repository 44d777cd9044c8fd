/*
 * Turns a chord setting into X keysym names in two steps: split_key_chord() cuts the text and
 * chord_keys() looks up the pieces. Neither reports an error; a chord without a known key ends as
 * an empty list.
 */
#include "writing/key_chord.h"

#include "base/unicode_text.h"

#include <X11/Xlib.h>

#include <array>
#include <utility>

namespace writing {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNamedKeys = {{
    {"ctrl", "Control_L"},
    {"alt", "Alt_L"},
    {"shift", "Shift_L"},
    {"meta", "Meta_L"},
    {"caps_lock", "Caps_Lock"},
    {"escape", "Escape"},
    {"enter", "Return"},
}};

} // namespace

std::vector<std::string_view> split_key_chord(std::string_view chord)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        auto plus = chord.find('+');
        // Without a further plus, substr takes the rest. "ctrl++" gives "ctrl" and two empty
        // pieces, so the plus sign itself cannot be named as a key.
        pieces.push_back(base::trim_white_space(chord.substr(0, plus)));
        if (plus == std::string_view::npos)
            return pieces;
        chord.remove_prefix(plus + 1);
    }
}

std::vector<ChordKey> chord_keys(const std::vector<std::string_view>& names)
{
    std::vector<ChordKey> keys;
    for (auto name : names) {
        bool found = false;
        for (auto [known, keysym] : kNamedKeys) {
            if (name == known) {
                keys.push_back({std::string(keysym), true});
                found = true;
                break;
            }
        }
        // The length test comes before name[0] is read, which keeps the empty name out. "é" is two
        // bytes in UTF-8 and is skipped too.
        if (found || name.size() != 1 || static_cast<unsigned char>(name[0]) >= 0x80)
            continue;
        // Latin-1 keysyms carry their character's code; a control character
        // has no keysym, so no key could send it.
        if (const char* keysym = XKeysymToString(static_cast<KeySym>(name[0])))
            keys.push_back({keysym, false});
    }
    return keys;
}

} // namespace writing
