#include "utils/selection.h"

#include "utils/clipboard_capture.h"
#include "utils/key_chords.h"

namespace selection {

std::mutex COPY_PASTE_LOCKER;

shell::Result<void> copy(utils::KeySimulator& keys) { return utils::control_chord(keys, COPY_PASTE_LOCKER, "c"); }

shell::Result<std::string> get_selected_text()
{
    auto keys = utils::KeySimulator::open();
    if (!keys)
        return shell::make_error(keys.error());
    return utils::capture_through_clipboard([&] { return selection::copy(*keys); });
}

} // namespace selection
