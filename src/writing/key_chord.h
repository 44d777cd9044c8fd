// The line-break chord of the writing assistant: `writingNewlineHotkey` names
// its keys joined by "+" ("shift+enter"). split_key_chord() cuts the setting
// into key names and chord_keys() looks each name up, so that the typing of a
// writing run can press the chord in place of a line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace writing {

// The pieces between the plus signs, each trimmed of Unicode White_Space at
// both ends; empty pieces stay, so a text with k plus signs gives k + 1
// pieces. The views point into `chord`.
std::vector<std::string_view> split_key_chord(std::string_view chord);

// One key of the chord, named by its X keysym. A named key ("ctrl", "enter")
// must reach the application; a character key may be refused by the keyboard.
struct ChordKey {
    std::string keysym;
    bool named = false;

    bool operator==(const ChordKey&) const = default;
};

// The keys of the names in their order: "ctrl", "alt", "shift", "meta",
// "caps_lock", "escape", "enter" (exactly, letter case counting) and any one
// printable ASCII character; other names, the empty one included, are skipped.
std::vector<ChordKey> chord_keys(const std::vector<std::string_view>& names);

} // namespace writing
