#include "insertion/active_window.h"

#include "utils/xcb_connection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using utils::XcbConnection;

// Plays the desktop: windows of other processes and the root's _NET_ACTIVE_WINDOW.
class Desktop {
public:
    Desktop() : x_(XcbConnection::connect().value()), root_(x_.screen()->root) {}

    xcb_window_t window_with_pid(std::optional<std::uint32_t> pid)
    {
        xcb_window_t window = xcb_generate_id(x_.get());
        xcb_create_window(x_.get(), XCB_COPY_FROM_PARENT, window, root_, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, x_.screen()->root_visual, 0, nullptr);
        if (pid)
            xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window, *x_.intern_atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &*pid);
        (void)x_.round_trip();
        return window;
    }

    void set_active(xcb_window_t window)
    {
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, root_, *x_.intern_atom("_NET_ACTIVE_WINDOW"),
                            XCB_ATOM_WINDOW, 32, 1, &window);
        (void)x_.round_trip();
    }

    XcbConnection& x() { return x_; }
    xcb_window_t root() const { return root_; }

private:
    XcbConnection x_;
    xcb_window_t root_;
};

std::optional<insertion::ActiveWindow> remembered()
{
    return insertion::PREVIOUS_ACTIVE_WINDOW.with_locked([](const auto& stored) { return stored; });
}

void store(std::string id)
{
    insertion::PREVIOUS_ACTIVE_WINDOW.with_locked([&](auto& stored) { stored = insertion::ActiveWindow{id, 7}; });
}

struct IdCase {
    std::string text;
    std::optional<std::uint32_t> value;
};

class ParseWindowId : public testing::TestWithParam<IdCase> {};

TEST_P(ParseWindowId, AcceptsOnlyUnsigned32BitDecimals)
{
    auto parsed = insertion::parse_window_id(GetParam().text);
    if (GetParam().value) {
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(*parsed, *GetParam().value);
    } else {
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), "invalid window id " + GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseWindowId,
                         testing::Values(IdCase{"123", 123}, IdCase{"+42", 42}, IdCase{"0", 0},
                                         IdCase{"4294967295", 4294967295u}, IdCase{"", {}}, IdCase{"+", {}},
                                         IdCase{"-", {}}, IdCase{"-1", {}}, IdCase{" 1", {}}, IdCase{"1 ", {}},
                                         IdCase{"0x1f", {}}, IdCase{"4294967296", {}},
                                         IdCase{"99999999999999999999", {}}, IdCase{"++1", {}}));

// Each test runs in a process of its own, so the memory starts empty.
TEST(ActiveWindowMemory, NothingRememberedYet)
{
    Desktop desktop;
    desktop.set_active(XCB_WINDOW_NONE);
    EXPECT_FALSE(insertion::remember_active_window_command());
    auto focused = insertion::focus_previous_window();
    ASSERT_FALSE(focused);
    EXPECT_EQ(focused.error(), "no previous window recorded");
}

TEST(ActiveWindowMemory, RemembersOtherProcessesWindowsAndSkipsOurOwn)
{
    Desktop desktop;
    auto other = desktop.window_with_pid(4242);
    auto ours = desktop.window_with_pid(static_cast<std::uint32_t>(::getpid()));
    auto no_pid = desktop.window_with_pid(std::nullopt);

    desktop.set_active(other);
    EXPECT_TRUE(insertion::remember_active_window_command());
    ASSERT_TRUE(remembered());
    EXPECT_EQ(remembered()->window_id, std::to_string(other));
    EXPECT_EQ(remembered()->process_id, 4242u);

    desktop.set_active(ours);
    EXPECT_TRUE(insertion::remember_active_window_command());
    EXPECT_EQ(remembered()->window_id, std::to_string(other));

    desktop.set_active(XCB_WINDOW_NONE);
    insertion::remember_active_window();
    EXPECT_EQ(remembered()->window_id, std::to_string(other));

    desktop.set_active(no_pid);
    insertion::remember_active_window();
    EXPECT_EQ(remembered()->window_id, std::to_string(no_pid));
    EXPECT_EQ(remembered()->process_id, 0u);
}

// The test's connection stands in for the window manager and reads the request.
TEST(ActiveWindowMemory, ActivationIsTheEwmhClientMessageToTheRoot)
{
    Desktop desktop;
    std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(desktop.x().get(), desktop.root(), XCB_CW_EVENT_MASK, &redirect);
    ASSERT_TRUE(desktop.x().round_trip());
    auto target = desktop.window_with_pid(4242);
    store("+" + std::to_string(target));

    ASSERT_TRUE(insertion::focus_previous_window());

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::optional<xcb_client_message_event_t> message;
    while (!message && std::chrono::steady_clock::now() < deadline) {
        utils::XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(desktop.x().get()));
        if (event && (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE)
            message = reinterpret_cast<const xcb_client_message_event_t&>(*event);
        else if (!event)
            usleep(1000);
    }
    ASSERT_TRUE(message);
    EXPECT_EQ(message->window, target);
    EXPECT_EQ(message->type, *desktop.x().intern_atom("_NET_ACTIVE_WINDOW"));
    EXPECT_EQ(message->format, 32);
    EXPECT_EQ(message->data.data32[0], 1u);
    EXPECT_EQ(message->data.data32[1], 0u);
    EXPECT_EQ(message->data.data32[2], target);
    EXPECT_EQ(message->data.data32[3], 0u);
    EXPECT_EQ(message->data.data32[4], 0u);
    EXPECT_EQ(remembered()->window_id, "+" + std::to_string(target));  // activation changes no memory
}

TEST(ActiveWindowMemory, FailuresKeepTheMemory)
{
    store("12x");
    auto invalid = insertion::focus_previous_window();
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error(), "invalid window id 12x");

    store("42");
    std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":4242", 1);
    insertion::remember_active_window();
    auto unreachable = insertion::focus_previous_window();
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_FALSE(unreachable);
    EXPECT_EQ(unreachable.error(), utils::xcb_connection_error_text(XCB_CONN_ERROR));
    EXPECT_EQ(remembered()->window_id, "42");
}

} // namespace
