/*
 * Wraps a libxdo handle that sends key events and text to the focused window. Presses that succeed
 * are remembered in held_, releases that succeed are struck from it, and the destructor lets go of
 * what remains before it frees the handle. Typing text leaves held_ untouched but switches the
 * calling thread's character locale for the duration of the call.
 */
#include "utils/key_simulator.h"

// xdo.h declares its functions without C linkage of its own.
extern "C" {
#include <xdo.h>
}

#include <algorithm>
#include <utility>
#include <clocale>
#include <locale.h>

namespace utils {
namespace {

constexpr useconds_t kKeyDelayMicros = 12'000;

// libxdo decodes typed text with the thread's multibyte locale; the process
// locale may be "C", so typing pins a UTF-8 one on the calling thread.
class Utf8CharacterLocale {
public:
    Utf8CharacterLocale()
    {
        // Replaces the character type category alone. If the system lacks this locale, newlocale
        // returns null and the thread keeps the locale it had.
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (utf8_)
            previous_ = uselocale(utf8_);
    }
    ~Utf8CharacterLocale()
    {
        if (utf8_) {
            // The previous locale must be back in place before the free, since a locale still in
            // use by a thread may not be freed.
            uselocale(previous_);
            freelocale(utf8_);
        }
    }
    Utf8CharacterLocale(const Utf8CharacterLocale&) = delete;
    Utf8CharacterLocale& operator=(const Utf8CharacterLocale&) = delete;

private:
    locale_t utf8_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

} // namespace

base::Result<KeySimulator> KeySimulator::open()
{
    xdo_t* instance = xdo_new(nullptr);
    if (!instance)
        return base::make_error("keyboard simulation: cannot open the X display");
    return KeySimulator(instance);
}

// The source is left with a null handle, which makes its destructor return early, so the handle is
// freed once and the held keys are released once.
KeySimulator::KeySimulator(KeySimulator&& other) noexcept
    : xdo_(std::exchange(other.xdo_, nullptr)), held_(std::move(other.held_))
{
}

KeySimulator::~KeySimulator()
{
    if (!xdo_)
        return;
    // Newest press first, the way nested modifiers are let go by hand.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        xdo_send_keysequence_window_up(xdo_, CURRENTWINDOW, it->c_str(), kKeyDelayMicros);
    xdo_free(xdo_);
}

base::Result<void> KeySimulator::key(std::string_view keysym, KeyDirection direction)
{
    // libxdo wants a NUL-terminated string, which a string_view does not promise.
    std::string name(keysym);
    int status = XDO_ERROR;
    switch (direction) {
    case KeyDirection::press:
        status = xdo_send_keysequence_window_down(xdo_, CURRENTWINDOW, name.c_str(), kKeyDelayMicros);
        if (status == XDO_SUCCESS)
            held_.push_back(name);
        break;
    case KeyDirection::release:
        status = xdo_send_keysequence_window_up(xdo_, CURRENTWINDOW, name.c_str(), kKeyDelayMicros);
        // Removes every entry of that name, so one release also settles a key that was pressed
        // twice.
        if (status == XDO_SUCCESS)
            std::erase(held_, name);
        break;
    case KeyDirection::click:
        status = xdo_send_keysequence_window(xdo_, CURRENTWINDOW, name.c_str(), kKeyDelayMicros);
        break;
    }
    if (status != XDO_SUCCESS)
        return base::make_error("keyboard simulation: the key event " + name + " was refused");
    return {};
}

base::Result<void> KeySimulator::type_text(std::string_view text)
{
    // The C string passed below would end at the first NUL and the rest of the text would be
    // dropped silently.
    if (text.find('\0') != std::string_view::npos)
        return base::make_error("keyboard simulation: the text holds a NUL character and cannot be typed");
    Utf8CharacterLocale utf8;
    std::string owned(text);
    if (xdo_enter_text_window(xdo_, CURRENTWINDOW, owned.c_str(), kKeyDelayMicros) != XDO_SUCCESS)
        return base::make_error("keyboard simulation: typing the text failed");
    return {};
}

} // namespace utils
