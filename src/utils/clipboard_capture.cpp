#include "utils/clipboard_capture.h"

#include "utils/clipboard.h"
#include "utils/key_chords.h"
#include "utils/unicode_text.h"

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

std::mutex WHOLE_CAPTURE;

struct EarlierContent {
    shell::Result<std::string> text;
    shell::Result<ClipboardImage> image;
};

shell::Result<void> put_back(const Clipboard& writer, EarlierContent& earlier)
{
    if (earlier.text)
        return writer.write_text(*earlier.text);
    if (earlier.image)
        return writer.write_image(std::move(*earlier.image));
    return writer.clear();
}

} // namespace

shell::Result<std::string> capture_through_clipboard(const std::function<shell::Result<void>()>& send_copy)
{
    std::lock_guard whole(WHOLE_CAPTURE);
    auto text_handle = Clipboard::open();
    if (!text_handle)
        return shell::make_error(text_handle.error());
    auto text = text_handle->read_text();
    auto image_handle = Clipboard::open();
    if (!image_handle)
        return shell::make_error(image_handle.error());
    EarlierContent earlier{std::move(text), image_handle->read_image()};

    auto writer = Clipboard::open();
    if (!writer)
        return shell::make_error(writer.error());
    if (auto marked = writer->write_text(std::string(kMarker)); !marked)
        return shell::make_error(marked.error());
    std::this_thread::sleep_for(kBeforeChord);
    if (auto sent = send_copy(); !sent) {
        auto restored = put_back(*writer, earlier);
        return shell::make_error(restored ? sent.error() : restored.error());
    }
    std::this_thread::sleep_for(kAfterChord);

    auto reader = Clipboard::open();
    auto read_back = reader ? reader->read_text() : shell::Result<std::string>(shell::make_error(reader.error()));
    if (auto restored = put_back(*writer, earlier); !restored)
        return shell::make_error(restored.error());
    if (!reader)
        return shell::make_error(reader.error());
    if (!read_back || trim_white_space(*read_back) == trim_white_space(kMarker))
        return std::string();
    return std::move(*read_back);
}

shell::Result<std::string> get_selected_text_by_clipboard(KeySimulator& keys, bool cancel_select)
{
    return capture_through_clipboard([&]() -> shell::Result<void> {
        std::printf("get_selected_text_by_clipboard: Invoking copy shortcut to capture selected text "
                    "(cancel_select=%s)\n",
                    cancel_select ? "true" : "false");
        std::fflush(stdout);
        if (auto sent = copy(keys); !sent)
            return sent;
        if (cancel_select)
            return right_arrow_click(keys);
        return {};
    });
}

} // namespace utils
