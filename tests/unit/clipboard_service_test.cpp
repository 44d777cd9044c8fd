#include "utils/clipboard.h"

#include "utils/xcb_connection.h"
#include "xclip_tool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using utils::Clipboard;
using utils::XcbConnection;
using utils::XcbReply;

// Above the size from which both we and xclip hand a selection over in pieces.
const std::string kLargeText = [] {
    std::string text;
    while (text.size() < 1'100'000)
        text += "line " + std::to_string(text.size()) + " héllo 中文\n";
    return text;
}();

// A client of its own on the display, for looking at what the service does.
class Observer {
public:
    Observer() : x_(XcbConnection::connect().value())
    {
        window_ = xcb_generate_id(x_.get());
        std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(x_.get(), XCB_COPY_FROM_PARENT, window_, x_.screen()->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, x_.screen()->root_visual, XCB_CW_EVENT_MASK, &events);
        (void)x_.round_trip();
    }

    xcb_atom_t atom(const char* name) { return *x_.intern_atom(name); }
    XcbConnection& x() { return x_; }
    xcb_window_t window() const { return window_; }

    xcb_window_t clipboard_owner()
    {
        XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
            x_.get(), xcb_get_selection_owner(x_.get(), atom("CLIPBOARD")), nullptr));
        return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    }

    // The next event of a kind, within a few seconds.
    XcbReply<xcb_generic_event_t> wait_for(std::uint8_t kind)
    {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(x_.get()));
            if (event && (event->response_type & 0x7F) == kind)
                return event;
            if (!event)
                std::this_thread::sleep_for(1ms);
        }
        return nullptr;
    }

    // Converts CLIPBOARD to `target` once and answers the type of the property set.
    xcb_atom_t conversion_type(const char* target)
    {
        auto property = atom("OBSERVED");
        xcb_convert_selection(x_.get(), window_, atom("CLIPBOARD"), atom(target), property, XCB_CURRENT_TIME);
        xcb_flush(x_.get());
        auto notify = wait_for(XCB_SELECTION_NOTIFY);
        if (!notify || reinterpret_cast<xcb_selection_notify_event_t&>(*notify).property == XCB_ATOM_NONE)
            return XCB_ATOM_NONE;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            x_.get(), xcb_get_property(x_.get(), 1, window_, property, XCB_ATOM_ANY, 0, 16), nullptr));
        return reply ? reply->type : xcb_atom_t{XCB_ATOM_NONE};
    }

private:
    XcbConnection x_;
    xcb_window_t window_;
};

Clipboard open_clipboard()
{
    auto clipboard = Clipboard::open();
    EXPECT_TRUE(clipboard) << clipboard.error();
    return std::move(*clipboard);
}

TEST(ClipboardService, ServesWrittenTextInEveryTextForm)
{
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text("héllo wörld"));
    EXPECT_EQ(xclip_out("UTF8_STRING"), "héllo wörld");
    EXPECT_EQ(xclip_out("text/plain;charset=utf-8"), "héllo wörld");
    EXPECT_EQ(xclip_out("TEXT"), "héllo wörld");
    EXPECT_EQ(xclip_out("STRING"), "h\xe9llo w\xf6rld");
    EXPECT_EQ(xclip_out("image/png"), std::nullopt);
    auto targets = xclip_out("TARGETS").value_or("");
    for (const char* name : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "STRING", "TEXT",
                             "text/plain;charset=utf-8"})
        EXPECT_NE(targets.find(name), std::string::npos) << name << " missing from " << targets;
    auto read = clipboard.read_text();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "héllo wörld");
}

TEST(ClipboardService, ReadsTextAndImagesOfOtherOwners)
{
    auto clipboard = open_clipboard();
    xclip_in("from xclip ✓");
    auto text = clipboard.read_text();
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "from xclip ✓");
    EXPECT_FALSE(clipboard.read_image());

    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR pretend pixels", 29);
    xclip_in(png, "image/png");
    auto image = clipboard.read_image();
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(std::string(image->png.begin(), image->png.end()), png);
    EXPECT_FALSE(clipboard.read_text());
}

TEST(ClipboardService, ImagesWeWriteComeBackUnchanged)
{
    auto clipboard = open_clipboard();
    const std::string png("\x89PNG\r\n\x1a\n\0\xff\x01 bytes", 17);
    ASSERT_TRUE(clipboard.write_image({std::vector<std::uint8_t>(png.begin(), png.end())}));
    EXPECT_EQ(xclip_out("image/png"), png);
    EXPECT_EQ(xclip_out("UTF8_STRING"), std::nullopt);
    EXPECT_FALSE(clipboard.read_text());
}

TEST(ClipboardService, ClearLeavesNoOwner)
{
    Observer observer;
    auto clipboard = open_clipboard();
    xclip_in("someone else's");
    ASSERT_NE(observer.clipboard_owner(), XCB_WINDOW_NONE);
    ASSERT_TRUE(clipboard.clear());
    EXPECT_EQ(observer.clipboard_owner(), XCB_WINDOW_NONE);
    EXPECT_EQ(xclip_out(), std::nullopt);
    auto read = clipboard.read_text();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "clipboard: the clipboard is empty");
}

TEST(ClipboardService, LosingTheSelectionDropsOurContent)
{
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text("ours"));
    xclip_in("theirs");
    auto read = clipboard.read_text();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, "theirs");
}

TEST(ClipboardService, LargeTextsTravelInPiecesBothWays)
{
    Observer observer;
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text(kLargeText));
    EXPECT_EQ(observer.conversion_type("UTF8_STRING"), observer.atom("INCR"));
    EXPECT_EQ(xclip_out(), kLargeText);

    // Watch our own requestor window while xclip hands its text over.
    xcb_window_t ours = observer.clipboard_owner();
    std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(observer.x().get(), ours, XCB_CW_EVENT_MASK, &events);
    ASSERT_TRUE(observer.x().round_trip());
    xclip_in(kLargeText);
    auto read = clipboard.read_text();
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->size(), kLargeText.size());
    EXPECT_TRUE(*read == kLargeText);

    int pieces = 0;
    auto selection_property = observer.atom("QUOLVA_SELECTION");
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(observer.x().get())}) {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && change.window == ours &&
            change.atom == selection_property && change.state == XCB_PROPERTY_NEW_VALUE)
            ++pieces;
    }
    EXPECT_GT(pieces, 2) << "xclip's answer did not come in pieces";
}

// A clipboard manager as freedesktop.org's clipboard convention describes it: it owns
// CLIPBOARD_MANAGER and, asked for SAVE_TARGETS, copies the clipboard's text.
class ClipboardManager {
public:
    ClipboardManager()
    {
        xcb_set_selection_owner(observer_.x().get(), observer_.window(), observer_.atom("CLIPBOARD_MANAGER"),
                                XCB_CURRENT_TIME);
        (void)observer_.x().round_trip();
        thread_ = std::thread([this] { serve_one_save(); });
    }
    ~ClipboardManager()
    {
        if (thread_.joinable())
            thread_.join();
    }

    std::optional<std::string> saved()
    {
        thread_.join();
        return saved_;
    }

private:
    void serve_one_save()
    {
        auto request_event = observer_.wait_for(XCB_SELECTION_REQUEST);
        if (!request_event)
            return;
        auto request = reinterpret_cast<xcb_selection_request_event_t&>(*request_event);
        if (request.target != observer_.atom("SAVE_TARGETS"))
            return;
        auto property = observer_.atom("SAVED");
        auto* x = observer_.x().get();
        xcb_convert_selection(x, observer_.window(), observer_.atom("CLIPBOARD"), observer_.atom("UTF8_STRING"),
                              property, XCB_CURRENT_TIME);
        xcb_flush(x);
        if (observer_.wait_for(XCB_SELECTION_NOTIFY)) {
            auto bytes = observer_.x().read_property(observer_.window(), property, XCB_ATOM_ANY);
            if (bytes)
                saved_ = std::string(bytes->begin(), bytes->end());
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        notify.time = request.time;
        xcb_send_event(x, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(x);
    }

    Observer observer_;
    std::optional<std::string> saved_;
    std::thread thread_;
};

TEST(ClipboardService, HandsItsContentToAClipboardManager)
{
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text("keep me"));
    ClipboardManager manager;
    auto started = std::chrono::steady_clock::now();
    utils::hand_over_clipboard();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(manager.saved(), "keep me");
}

TEST(ClipboardService, HandOverWithoutAManagerReturnsAtOnce)
{
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text("nobody to take it"));
    auto started = std::chrono::steady_clock::now();
    utils::hand_over_clipboard();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 50ms);
    EXPECT_EQ(xclip_out(), "nobody to take it");
}

// An owner that answers a text read with INCR and then sends 1 MiB pieces for
// as long as they are taken, never the empty piece that would end them.
class EndlessOwner {
public:
    EndlessOwner()
    {
        xcb_set_selection_owner(observer_.x().get(), observer_.window(), observer_.atom("CLIPBOARD"),
                                XCB_CURRENT_TIME);
        (void)observer_.x().round_trip();
        thread_ = std::thread([this] { serve(); });
    }
    ~EndlessOwner()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void serve()
    {
        auto* x = observer_.x().get();
        auto request_event = observer_.wait_for(XCB_SELECTION_REQUEST);
        if (!request_event)
            return;
        auto request = reinterpret_cast<xcb_selection_request_event_t&>(*request_event);
        std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x, request.requestor, XCB_CW_EVENT_MASK, &events);
        std::uint32_t size = 1u << 30;
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, request.property, observer_.atom("INCR"), 32,
                            1, &size);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        notify.time = request.time;
        xcb_send_event(x, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
        xcb_flush(x);
        const std::string piece(1 << 20, 'x');
        while (!stop_) {
            auto event = observer_.wait_for(XCB_PROPERTY_NOTIFY);
            if (!event)
                return;
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            if (change.window != request.requestor || change.atom != request.property ||
                change.state != XCB_PROPERTY_DELETE)
                continue;
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target, 8,
                                static_cast<std::uint32_t>(piece.size()), piece.data());
            xcb_flush(x);
        }
    }

    Observer observer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::size_t address_space_in_use()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kib = 0;
    while (status >> key)
        if (key == "VmSize:" && status >> kib)
            break;
    return kib * 1024;
}

// The service's loop fails when it cannot hold what the owner sends; its
// waiting caller still gets an answer, and the next handle has a new service.
TEST(ClipboardService, AFailureOfTheServiceLoopAnswersItsWaitingCallers)
{
    auto clipboard = open_clipboard();
    ASSERT_TRUE(clipboard.write_text("before"));
    ASSERT_TRUE(clipboard.read_text());

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    EndlessOwner owner;
    rlimit tight = before;
    tight.rlim_cur = address_space_in_use() + (128u << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    auto answer = std::make_shared<std::promise<base::Result<std::string>>>();
    auto answered = answer->get_future();
    std::thread([answer, clipboard] { answer->set_value(clipboard.read_text()); }).detach();
    auto status = answered.wait_for(20s);
    setrlimit(RLIMIT_AS, &before);

    ASSERT_EQ(status, std::future_status::ready) << "the read was never answered";
    auto read = answered.get();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "clipboard: the clipboard service stopped after an internal failure");
    auto next = open_clipboard();
    ASSERT_TRUE(next.write_text("after"));
    EXPECT_EQ(xclip_out(), "after");
}

TEST(ClipboardService, NoDisplayIsAnError)
{
    std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":4242", 1);
    auto clipboard = Clipboard::open();
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_FALSE(clipboard);
    EXPECT_EQ(clipboard.error(), utils::xcb_connection_error_text(XCB_CONN_ERROR));
}

} // namespace
