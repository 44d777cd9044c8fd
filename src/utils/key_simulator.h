// KeySimulator: one connection to the display's keyboard simulation (libxdo
// over XTest), opened for one use with 12 ms between key events. Keys are
// named by their X keysym ("Control_L", "c", "Right"). Closing it releases
// every key it pressed and has not released, so a chord cut short never
// leaves a modifier held down in another application.
#pragma once

#include "base/result.h"

#include <string>
#include <string_view>
#include <vector>

struct xdo;

namespace utils {

enum class KeyDirection { press, release, click };

class KeySimulator {
public:
    // Opens the display named by DISPLAY.
    static base::Result<KeySimulator> open();

    KeySimulator(KeySimulator&& other) noexcept;
    KeySimulator& operator=(KeySimulator&&) = delete;
    KeySimulator(const KeySimulator&) = delete;
    ~KeySimulator();

    // Sends one key event to the window holding the keyboard focus; a release
    // is sent also when the key is not down.
    base::Result<void> key(std::string_view keysym, KeyDirection direction);

    // Types the text at the keyboard focus.
    base::Result<void> type_text(std::string_view text);

private:
    explicit KeySimulator(xdo* instance) : xdo_(instance) {}

    xdo* xdo_ = nullptr;
    std::vector<std::string> held_;
};

} // namespace utils
