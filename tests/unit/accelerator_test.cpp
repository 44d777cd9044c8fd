#include "shell/accelerator.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace {

TEST(Accelerator, ParsesModifiersAndKeys)
{
    struct Case {
        const char* text;
        unsigned key;
        unsigned modifiers;
    } cases[] = {
        {"CmdOrCtrl+,", GDK_KEY_comma, GDK_CONTROL_MASK},
        {"Alt+O", GDK_KEY_o, GDK_MOD1_MASK},
        {"alt+shift+F5", GDK_KEY_F5, GDK_MOD1_MASK | GDK_SHIFT_MASK},
        {"CommandOrControl+Shift+Space", GDK_KEY_space, GDK_CONTROL_MASK | GDK_SHIFT_MASK},
        {"Super+Enter", GDK_KEY_Return, GDK_SUPER_MASK},
        {"Ctrl++", GDK_KEY_plus, GDK_CONTROL_MASK},
        {"Ctrl+Plus", GDK_KEY_plus, GDK_CONTROL_MASK},
        {"Option+1", GDK_KEY_1, GDK_MOD1_MASK},
        {"F24", GDK_KEY_F24, 0},
        {"Meta+ArrowUp", GDK_KEY_Up, GDK_SUPER_MASK},
        // Hotkeys as the settings' recorder writes them, and as users type them.
        {"ctrl+shift+k", GDK_KEY_k, GDK_CONTROL_MASK | GDK_SHIFT_MASK},
        {"control+alt+comma", GDK_KEY_comma, GDK_CONTROL_MASK | GDK_MOD1_MASK},
        {"cmd+period", GDK_KEY_period, GDK_SUPER_MASK},
        {"CommandOrControl+enter", GDK_KEY_Return, GDK_CONTROL_MASK},
        {"cmdorcontrol+space", GDK_KEY_space, GDK_CONTROL_MASK},
        {"commandorctrl+f5", GDK_KEY_F5, GDK_CONTROL_MASK},
        {"ctrl + shift + d", GDK_KEY_d, GDK_CONTROL_MASK | GDK_SHIFT_MASK},
        {"alt+9", GDK_KEY_9, GDK_MOD1_MASK},
        {"shift+minus", GDK_KEY_minus, GDK_SHIFT_MASK},
        {"ctrl+equal", GDK_KEY_equal, GDK_CONTROL_MASK},
        {"ctrl+slash", GDK_KEY_slash, GDK_CONTROL_MASK},
        {"ctrl+backslash", GDK_KEY_backslash, GDK_CONTROL_MASK},
        {"ctrl+semicolon", GDK_KEY_semicolon, GDK_CONTROL_MASK},
        {"ctrl+quote", GDK_KEY_apostrophe, GDK_CONTROL_MASK},
        {"ctrl+backquote", GDK_KEY_grave, GDK_CONTROL_MASK},
        {"ctrl+bracketleft", GDK_KEY_bracketleft, GDK_CONTROL_MASK},
        {"ctrl+bracketright", GDK_KEY_bracketright, GDK_CONTROL_MASK},
        {"super+escape", GDK_KEY_Escape, GDK_SUPER_MASK},
        {"ctrl+up", GDK_KEY_Up, GDK_CONTROL_MASK},
        {"alt+tab", GDK_KEY_Tab, GDK_MOD1_MASK},
    };
    for (const auto& c : cases) {
        auto parsed = shell::parse_accelerator(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->key, c.key) << c.text;
        EXPECT_EQ(parsed->modifiers, c.modifiers) << c.text;
    }
}

TEST(Accelerator, TextOutsideTheSyntaxGivesNothing)
{
    for (const char* text : {"", "hello", "Alt+", "Ctrl+Hyper+A", "Ctrl+A+B", "F0", "F25", "Alt+Ö", "ctrl+shift",
                             "cmdorctrl + shift", "ctrl+numlock"})
        EXPECT_FALSE(shell::parse_accelerator(text)) << text;
}

} // namespace
