#include "writing/typing.h"

#include "config/config.h"
#include "utils/key_chords.h"
#include "utils/key_simulator.h"
#include "writing/key_chord.h"
#include "writing/writing_session.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace writing {
namespace {

using namespace std::chrono_literals;

constexpr auto kAfterSelectAll = 50ms;
constexpr auto kAfterCharacter = 20ms;

// The first piece of a run selects everything first when the run took the
// whole content. Both flags stay locked across the chord and its pause.
base::Result<void> prepare_first_piece(utils::KeySimulator& keys)
{
    return IS_FIRST_CHUNK.with_locked([&](bool& first) -> base::Result<void> {
        if (!first)
            return {};
        first = false;
        return FIRST_CHUNK_MODE.with_locked([&](bool& select_everything) -> base::Result<void> {
            if (!select_everything)
                return {};
            if (auto sent = utils::select_all(keys); !sent)
                return sent;
            std::this_thread::sleep_for(kAfterSelectAll);
            return {};
        });
    });
}

// The keys of the line-break chord as the configuration names them now; none
// when it cannot be read, has no chord or the chord names no key.
std::vector<ChordKey> newline_chord()
{
    auto config = config::get_config_by_app();
    if (!config || !config->writing_newline_hotkey)
        return {};
    return chord_keys(split_key_chord(*config->writing_newline_hotkey));
}

base::Result<void> send_chord_key(utils::KeySimulator& keys, const ChordKey& key, utils::KeyDirection direction)
{
    auto sent = keys.key(key.keysym, direction);
    if (!sent && key.named)
        return sent;
    return {};
}

base::Result<void> press_chord(utils::KeySimulator& keys, const std::vector<ChordKey>& chord)
{
    for (const auto& key : chord)
        if (auto sent = send_chord_key(keys, key, utils::KeyDirection::press); !sent)
            return sent;
    for (auto it = chord.rbegin(); it != chord.rend(); ++it)
        if (auto sent = send_chord_key(keys, *it, utils::KeyDirection::release); !sent)
            return sent;
    return {};
}

// The length of the UTF-8 character that starts with `lead`; the text came as
// JSON, so it is well formed.
std::size_t character_length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// A character the keyboard cannot type (a NUL) is dropped; the next one follows.
void type_or_pass_over(utils::KeySimulator& keys, std::string_view character)
{
    // libxdo would type a line feed as the Linefeed keysym, which text inputs
    // ignore; a keyboard types it with Return.
    if (character == "\n")
        static_cast<void>(keys.key("Return", utils::KeyDirection::click));
    else
        static_cast<void>(keys.type_text(character));
}

base::Result<void> do_write_to_input(utils::KeySimulator& keys, std::string_view text)
{
    std::lock_guard input(utils::INPUT_LOCK);
    for (std::size_t at = 0; at < text.size();) {
        auto character = text.substr(at, character_length(static_cast<unsigned char>(text[at])));
        at += character.size();
        if (character == "\n") {
            if (auto chord = newline_chord(); !chord.empty()) {
                if (auto pressed = press_chord(keys, chord); !pressed)
                    return pressed;
                continue;
            }
        }
        type_or_pass_over(keys, character);
        std::this_thread::sleep_for(kAfterCharacter);
    }
    return {};
}

} // namespace

base::Result<void> write_to_input(std::string_view text)
{
    auto keys = utils::KeySimulator::open();
    if (!keys)
        return base::make_error(keys.error());
    note_run_activity();
    if (auto prepared = prepare_first_piece(*keys); !prepared)
        return prepared;
    auto typed = do_write_to_input(*keys, text);
    note_run_activity();
    return typed;
}

} // namespace writing
