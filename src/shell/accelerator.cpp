/*
 * Turns an accelerator text into a GDK key value and a modifier mask. parse_accelerator() splits
 * the text at the plus signs, hands the last part to key() and those before it to modifier(). One
 * part that is not recognised refuses the whole text, so a caller never gets half an accelerator.
 */
#include "shell/accelerator.h"

#include "base/ascii_text.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace shell {
namespace {

// Expects the name in lower case already. "cmd" alone means Super, but the combined "cmdorctrl"
// forms mean Control.
std::optional<unsigned> modifier(const std::string& name)
{
    if (name == "cmdorctrl" || name == "commandorcontrol" || name == "cmdorcontrol" || name == "commandorctrl" ||
        name == "ctrl" || name == "control")
        return GDK_CONTROL_MASK;
    if (name == "alt" || name == "option")
        return GDK_MOD1_MASK;
    if (name == "shift")
        return GDK_SHIFT_MASK;
    if (name == "super" || name == "meta" || name == "cmd" || name == "command")
        return GDK_SUPER_MASK;
    return std::nullopt;
}

std::optional<unsigned> key(std::string_view token)
{
    if (token.size() == 1) {
        // The character tests are undefined for negative values, which a plain char can hold for
        // bytes above 127.
        const unsigned char c = static_cast<unsigned char>(token[0]);
        // Lowered so that "K" and "k" give the same key; a capital letter does not imply Shift.
        if (std::isalnum(c))
            return gdk_unicode_to_keyval(std::tolower(c));
        if (std::ispunct(c))
            return gdk_unicode_to_keyval(c);
        return std::nullopt;
    }
    const std::string name = base::ascii_lower(token);
    struct Named {
        const char* name;
        unsigned key;
    };
    static const Named named[] = {
        {"plus", GDK_KEY_plus},         {"space", GDK_KEY_space},         {"tab", GDK_KEY_Tab},
        {"enter", GDK_KEY_Return},      {"return", GDK_KEY_Return},       {"backspace", GDK_KEY_BackSpace},
        {"delete", GDK_KEY_Delete},     {"del", GDK_KEY_Delete},          {"insert", GDK_KEY_Insert},
        {"escape", GDK_KEY_Escape},     {"esc", GDK_KEY_Escape},          {"home", GDK_KEY_Home},
        {"end", GDK_KEY_End},           {"pageup", GDK_KEY_Page_Up},      {"pagedown", GDK_KEY_Page_Down},
        {"up", GDK_KEY_Up},             {"down", GDK_KEY_Down},           {"left", GDK_KEY_Left},
        {"right", GDK_KEY_Right},       {"arrowup", GDK_KEY_Up},          {"arrowdown", GDK_KEY_Down},
        {"arrowleft", GDK_KEY_Left},    {"arrowright", GDK_KEY_Right},    {"printscreen", GDK_KEY_Print},
        // The physical key names that the settings' hotkey recorder writes.
        {"comma", GDK_KEY_comma},       {"period", GDK_KEY_period},       {"minus", GDK_KEY_minus},
        {"equal", GDK_KEY_equal},       {"slash", GDK_KEY_slash},         {"backslash", GDK_KEY_backslash},
        {"semicolon", GDK_KEY_semicolon}, {"quote", GDK_KEY_apostrophe},  {"backquote", GDK_KEY_grave},
        {"bracketleft", GDK_KEY_bracketleft}, {"bracketright", GDK_KEY_bracketright},
        {"pause", GDK_KEY_Pause},       {"scrolllock", GDK_KEY_Scroll_Lock},
    };
    for (const auto& n : named)
        if (name == n.name)
            return n.key;
    // The limit of two digits keeps stoi() from overflowing, and the digit test keeps it from
    // throwing. A lone "f" was already handled as a letter.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::all_of(name.begin() + 1, name.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const int number = std::stoi(name.substr(1));
        // The GDK values for function keys are consecutive, so "f5" is GDK_KEY_F1 + 4. "f0" and
        // "f25" fall through to no key.
        if (number >= 1 && number <= 24)
            return GDK_KEY_F1 + static_cast<unsigned>(number - 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<Accelerator> parse_accelerator(std::string_view text)
{
    // Blanks around the parts do not count: "ctrl + shift + k" is "ctrl+shift+k".
    std::vector<std::string_view> tokens;
    // For "Ctrl++" the first separator is at 4, so the next part starts at 5; the search skips the
    // plus there, finds nothing more and leaves "+" as the key. The size test covers a text such
    // as "Ctrl+", where the start is already at the end.
    for (size_t start = 0;;) {
        // "+" right after a separator is the plus key itself, as in "Ctrl++".
        size_t end = text.find('+', start + (start < text.size() && text[start] == '+' ? 1 : 0));
        if (end == std::string_view::npos) {
            tokens.push_back(base::trim_ascii_space(text.substr(start)));
            break;
        }
        tokens.push_back(base::trim_ascii_space(text.substr(start, end - start)));
        start = end + 1;
    }
    Accelerator accelerator;
    // Runs over all parts but the last, so a single key needs no modifier. A repeated modifier
    // sets the same bit again and changes nothing.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        auto bit = modifier(base::ascii_lower(tokens[i]));
        if (!bit)
            return std::nullopt;
        accelerator.modifiers |= *bit;
    }
    // There is at least one part, since the splitting loop adds one before it ends. An empty last
    // part, as in "Ctrl+", matches no key.
    auto k = key(tokens.back());
    if (!k)
        return std::nullopt;
    accelerator.key = *k;
    return accelerator;
}

} // namespace shell
