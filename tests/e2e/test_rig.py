"""The rig itself: the fixture window really receives keys typed on the X server."""


def test_fixture_window_reports_real_keystrokes(desktop, fixture_window):
    fixture_window.set_text("")
    fixture_window.focus()
    desktop.xdotool("type", "--delay", "20", "hi there")
    desktop.xdotool("key", "ctrl+a")
    state = fixture_window.state()
    assert state["text"] == "hi there"
    assert "ctrl+a" in state["keys"]
    assert state["selection"] == [0, 8]
