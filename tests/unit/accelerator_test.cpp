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
    for (const char* text : {"", "hello", "Alt+", "Ctrl+Hyper+A", "Ctrl+A+B", "F0", "F25", "Alt+Ö"})
        EXPECT_FALSE(shell::parse_accelerator(text)) << text;
}

} // namespace
