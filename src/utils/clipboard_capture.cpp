/*
 * Borrows the clipboard to learn the selected text: it saves the content, writes a marker, has the
 * caller send the copy chord, reads the result and restores what was there. The order matters,
 * since the marker is what tells a fresh copy from no copy.
 */
#include "utils/clipboard_capture.h"

#include "base/unicode_text.h"
#include "utils/clipboard.h"
#include "utils/key_chords.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace utils {
namespace {

using namespace std::chrono_literals;

constexpr auto kBeforeChord = 50ms;
constexpr auto kAfterChord = 100ms;
constexpr std::string_view kMarker = "";

// Held for the whole capture, both waits included, so a second caller blocks until the content is
// back.
std::mutex WHOLE_CAPTURE;

// Either read may have failed; a failed one means that form was not available to restore.
struct EarlierContent {
    base::Result<std::string> text;
    base::Result<ClipboardImage> image;
};

base::Result<void> write_back(const Clipboard& writer, EarlierContent& earlier)
{
    if (earlier.text)
        return writer.write_text(*earlier.text);
    // Moves the image out, so `earlier` can be written back only once.
    if (earlier.image)
        return writer.write_image(std::move(*earlier.image));
    return writer.clear();
}

// What was put back must outlive the program, which now serves it.
base::Result<void> put_back(const Clipboard& writer, EarlierContent& earlier)
{
    auto written = write_back(writer, earlier);
    if (written)
        hand_over_clipboard();
    return written;
}

} // namespace

base::Result<std::string> capture_through_clipboard(const std::function<base::Result<void>()>& send_copy)
{
    std::lock_guard whole(WHOLE_CAPTURE);
    auto text_handle = Clipboard::open();
    if (!text_handle)
        return base::make_error(text_handle.error());
    auto text = text_handle->read_text();
    auto image_handle = Clipboard::open();
    if (!image_handle)
        return base::make_error(image_handle.error());
    EarlierContent earlier{std::move(text), image_handle->read_image()};

    auto writer = Clipboard::open();
    if (!writer)
        return base::make_error(writer.error());
    // The returns up to here need no restoring, because the clipboard has only been read.
    if (auto marked = writer->write_text(std::string(kMarker)); !marked)
        return base::make_error(marked.error());
    std::this_thread::sleep_for(kBeforeChord);
    if (auto sent = send_copy(); !sent) {
        auto restored = put_back(*writer, earlier);
        // A failed restore hides the chord's own error.
        return base::make_error(restored ? sent.error() : restored.error());
    }
    std::this_thread::sleep_for(kAfterChord);

    auto reader = Clipboard::open();
    // Read before put_back() below, which overwrites the copied text. An error is kept, not
    // returned, so that restoring still happens.
    auto read_back = reader ? reader->read_text() : base::Result<std::string>(base::make_error(reader.error()));
    if (auto restored = put_back(*writer, earlier); !restored)
        return base::make_error(restored.error());
    if (!reader)
        return base::make_error(reader.error());
    // A failed read counts as nothing selected and gives an empty text, not an error.
    if (!read_back || base::trim_white_space(*read_back) == base::trim_white_space(kMarker))
        return std::string();
    return std::move(*read_back);
}

base::Result<std::string> get_selected_text_by_clipboard(KeySimulator& keys, bool cancel_select)
{
    return capture_through_clipboard([&]() -> base::Result<void> {
        std::printf("get_selected_text_by_clipboard: Invoking copy shortcut to capture selected text "
                    "(cancel_select=%s)\n",
                    cancel_select ? "true" : "false");
        std::fflush(stdout);
        // When the copy chord fails, the arrow click is skipped and the error reaches the capture,
        // which restores the clipboard.
        if (auto sent = copy(keys); !sent)
            return sent;
        if (cancel_select)
            return right_arrow_click(keys);
        return {};
    });
}

} // namespace utils
