/*
 * Checks the two steps that turn a chord such as "shift+enter" into keys. split_key_chord cuts the
 * text at plus signs and trims each piece, and chord_keys maps the pieces to key names, dropping
 * those it does not know. The tables give the exact result for odd input too, such as empty
 * pieces, wrong case and control characters.
 */
#include "writing/key_chord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using writing::ChordKey;
using writing::chord_keys;
using writing::split_key_chord;

// Copies the pieces into strings, so they can be compared with the expected lists and printed on
// failure.
std::vector<std::string> split(std::string_view chord)
{
    std::vector<std::string> pieces;
    for (auto piece : split_key_chord(chord))
        pieces.emplace_back(piece);
    return pieces;
}

struct SplitCase {
    std::string chord;
    std::vector<std::string> pieces;
};

TEST(SplitKeyChord, CutsAtEveryPlusSignAndKeepsEmptyPieces)
{
    // The number of pieces is the number of plus signs plus one: "ctrl++" has two and gives three
    // pieces, and the empty chord gives one empty piece.
    const std::vector<SplitCase> cases = {
        {"shift+enter", {"shift", "enter"}},
        {"shift + enter", {"shift", "enter"}},
        {"  ctrl  ", {"ctrl"}},
        {"", {""}},
        {"+", {"", ""}},
        {"ctrl++", {"ctrl", "", ""}},
        {"shift+", {"shift", ""}},
        {"+enter", {"", "enter"}},
        {"a-b c", {"a-b c"}},
        {"Shift+Enter", {"Shift", "Enter"}},
        {" \t+\n", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.chord), c.pieces) << c.chord;
}

TEST(SplitKeyChord, TrimsEveryWhiteSpaceCodePointAndNothingElse)
{
    const std::vector<std::string> white_space = {
        "\t", "\n", "\v", "\f", "\r", " ", "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
        "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F",
        "\u205F", "\u3000"};
    for (const auto& space : white_space)
        EXPECT_EQ(split(space + "shift" + space + "+" + space + "enter" + space),
                  (std::vector<std::string>{"shift", "enter"}))
            << testing::PrintToString(space);

    // These look blank but lack Unicode's White_Space property, so they stay part of the piece.
    for (const std::string kept : {"\u200B", "\uFEFF", "\u180E"}) {
        std::string chord = kept + "shift" + kept;
        EXPECT_EQ(split(chord), (std::vector<std::string>{chord}));
    }
    EXPECT_EQ(split("left\u3000right+x"), (std::vector<std::string>{"left\u3000right", "x"}));
}

struct KeysCase {
    std::string chord;
    std::vector<ChordKey> keys;
};

TEST(ChordKeys, NamesKeysExactlyAndSkipsTheRest)
{
    // Words such as shift and enter are matched in lower case only, and a single character keeps
    // its case: "ctrl+-+J" gives Control_L, minus and J. The flag is true for the named words and
    // false for single characters. Unknown pieces vanish without failing the chord, and repeated
    // ones stay repeated.
    const std::vector<KeysCase> cases = {
        {"shift+enter", {{"Shift_L", true}, {"Return", true}}},
        {" ctrl + enter ", {{"Control_L", true}, {"Return", true}}},
        {"ctrl+j", {{"Control_L", true}, {"j", false}}},
        {"alt+meta+caps_lock+escape", {{"Alt_L", true}, {"Meta_L", true}, {"Caps_Lock", true}, {"Escape", true}}},
        {"ctrl+-+J", {{"Control_L", true}, {"minus", false}, {"J", false}}},
        {"Shift+Enter", {}},
        {"CTRL+Return", {}},
        {"", {}},
        {"++", {}},
        {"\u00e9", {}},
        {"ctrl+\x01", {{"Control_L", true}}},
        {"shift+shift", {{"Shift_L", true}, {"Shift_L", true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chord_keys(split_key_chord(c.chord)), c.keys) << c.chord;
}

} // namespace
