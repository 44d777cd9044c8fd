"""The local socket endpoint as other programs of the user meet it: curl over
the Unix socket, the texts reaching the pages, and what it refuses."""
import fcntl
import os
import socket
import stat
import time
from pathlib import Path

import pytest

from support import local_socket, page_events, x11
from support.program import IDENTIFIER

REAL_PATH = Path("/tmp/velmora.sock")
# Suites running side by side take turns on the machine-wide socket path.
REAL_PATH_LOCK = Path("/tmp/velmora.sock.test-lock")


def visible_windows(desktop, program):
    return set(desktop.xdotool("search", "--onlyvisible", "--pid", str(program.proc.pid), check=False).split())


def popup_shown(desktop, program):
    """Whether a window of the lookup popup's size is up (the translator window is far larger)."""
    for w in visible_windows(desktop, program):
        geometry = dict(line.split("=") for line in desktop.xdotool("getwindowgeometry", "--shell", w).split())
        if 180 <= int(geometry["WIDTH"]) <= 500 and int(geometry["HEIGHT"]) <= 400:
            return True
    return False


@pytest.fixture
def silent(launch):
    """A program started silently, its translator page recording the endpoint's events."""
    p = launch(args=["--silently"])
    p.wait_for_page("translator")
    page_events.record(p, "translator", ["change-text", "show"])
    p.sock = p.home / "velmora.sock"
    return p


def test_the_socket_is_private_and_any_method_and_path_shows_the_exact_text(silent, desktop):
    assert local_socket.mode_text(silent.sock) == "600 socket"
    cases = [("POST", "/", "  Hello,\n\tworld  \n"), ("PUT", "/any/path?q=1", "\u4f60\u597d"), ("GET", "/x", "")]
    expected = []
    for method, target, text in cases:
        assert local_socket.post(silent.sock, text.encode(), method=method, target=target) == (0, b"ok")
        expected += [["change-text", text], ["show", ""]]
        # The reply comes after the work: the events are already out.
        assert page_events.wait_for(silent, "translator", lambda seen: len(seen) >= len(expected)) == expected
    silent.wait_for_x_window("Quolva Translator")


def test_with_the_compact_lookup_the_popup_shows_the_text_and_no_show_is_sent(launch, desktop):
    home = Path(desktop.tmp) / f"compact-{os.getpid()}-{time.monotonic_ns()}"
    (home / ".config" / IDENTIFIER).mkdir(parents=True)
    (home / ".config" / IDENTIFIER / "config.json").write_text('{"useCompactLookup": true}')
    p = launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    page_events.record(p, "translator", ["change-text", "show"])
    assert not popup_shown(desktop, p)
    assert local_socket.post(home / "velmora.sock", b" look me up ") == (0, b"ok")
    assert page_events.wait_for(p, "translator", lambda seen: seen) == [["change-text", " look me up "]]
    p.wait_for_page("inline_lookup")
    assert popup_shown(desktop, p)
    time.sleep(0.5)
    assert page_events.recorded(p, "translator") == [["change-text", " look me up "]]
    # The popup was built for this text, its page listens only once loaded: the text waited for it,
    # and the popup left its empty state: it waits for the translation, or shows why there is none.
    assert x11.wait_until(lambda: p.js(
        "inline_lookup", "return !!document.querySelector('[data-lookup-spinner], [data-lookup-error]')"))
    page_events.record(p, "inline_lookup", ["change-text"])
    assert local_socket.post(home / "velmora.sock", b"again") == (0, b"ok")
    assert page_events.wait_for(p, "inline_lookup", lambda seen: seen) == [["change-text", "again"]]


def test_a_body_that_is_not_utf8_gets_no_reply_and_the_next_is_served(silent):
    status, reply = local_socket.post(silent.sock, b"caf\xe9 \xff")
    assert (status, reply) == (52, b""), "curl: empty reply from server"
    assert local_socket.post(silent.sock, b"next") == (0, b"ok")
    assert page_events.wait_for(silent, "translator", lambda seen: len(seen) >= 2) == [
        ["change-text", "next"], ["show", ""]]


def test_a_two_megabyte_body_is_answered(silent):
    body = ("0123456789abcdef" * (2 * 1024 * 1024 // 16)).encode()
    assert local_socket.post(silent.sock, body) == (0, b"ok")
    lengths = silent.js("translator", "return window.__recorded.map(([name, payload]) => [name, payload.length])")
    assert lengths == [["change-text", len(body)], ["show", 0]]


def one_chunk_then_close(path):
    """A chunked body whose client goes away after its first chunk; answers the reply."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.connect(str(path))
        s.sendall(b"POST / HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n")
        s.shutdown(socket.SHUT_WR)
        s.settimeout(10)
        reply = b""
        while piece := s.recv(4096):
            reply += piece
        return reply


def test_a_body_cut_short_shows_nothing_even_later(silent, desktop):
    before = visible_windows(desktop, silent)
    # More than the 8 MiB cap, in chunks: curl sees the connection end unanswered.
    status, reply = local_socket.post(silent.sock, b"x" * (9 * 1024 * 1024), headers=["Transfer-Encoding: chunked"])
    assert reply == b"" and status != 0
    assert one_chunk_then_close(silent.sock) == b""
    # Whatever the server still reads after the cut must not come through late.
    time.sleep(1.5)
    assert page_events.recorded(silent, "translator") == []
    assert visible_windows(desktop, silent) == before
    assert local_socket.post(silent.sock, b"whole") == (0, b"ok")
    assert page_events.wait_for(silent, "translator", lambda seen: seen) == [["change-text", "whole"], ["show", ""]]


def test_a_client_that_sends_nothing_neither_blocks_the_next_nor_stays(silent):
    stalled = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    stalled.connect(str(silent.sock))
    try:
        started = time.monotonic()
        assert local_socket.post(silent.sock, b"meanwhile") == (0, b"ok")
        assert time.monotonic() - started < 3
        # Dropped once the read timeout has passed, without a reply.
        stalled.settimeout(15)
        assert stalled.recv(1) == b""
        assert time.monotonic() - started < 10
    finally:
        stalled.close()


def test_a_peer_of_another_user_is_refused_and_nothing_appears(silent, desktop):
    # Widen every step to the socket, as a mistaken mode would, so that only the peer check is left.
    for d in [Path(desktop.tmp), silent.home]:
        os.chmod(d, os.stat(d).st_mode | 0o011)
    os.chmod(silent.sock, 0o666)
    before = visible_windows(desktop, silent)
    try:
        status, reply = local_socket.post(silent.sock, b"from nobody", user="nobody")
    finally:
        os.chmod(silent.sock, 0o600)
    assert reply == b""
    assert status in (52, 56), "the connection is closed without a reply"
    time.sleep(0.5)
    assert page_events.recorded(silent, "translator") == []
    assert visible_windows(desktop, silent) == before
    assert local_socket.post(silent.sock, b"from the owner") == (0, b"ok")


def test_the_machine_wide_path_replaces_a_stale_file(launch):
    with open(REAL_PATH_LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            REAL_PATH.unlink(missing_ok=True)
            REAL_PATH.write_text("left over by an earlier run")
            p = launch(args=["--silently"], env={"QUOLVA_SOCKET_PATH": ""})
            p.wait_for_page("translator")
            page_events.record(p, "translator", ["change-text"])
            deadline = time.time() + 10
            while not stat.S_ISSOCK(os.lstat(REAL_PATH).st_mode) and time.time() < deadline:
                time.sleep(0.05)
            assert local_socket.mode_text(REAL_PATH) == "600 socket"
            assert local_socket.post(REAL_PATH, b"machine-wide") == (0, b"ok")
            assert page_events.wait_for(p, "translator", lambda seen: seen) == [["change-text", "machine-wide"]]
            p.stop()
        finally:
            REAL_PATH.unlink(missing_ok=True)


def test_a_hidden_translator_shown_from_the_socket_comes_up_by_the_pointer(program, desktop):
    # Under a window manager: a window moved while unmapped must not come back at its old place.
    translator = program.wait_for_x_window("Quolva Translator")
    sock = program.home / "velmora.sock"

    def outer():
        g = x11.geometry(desktop, translator)
        left, right, top, bottom = x11.frame_extents(desktop, translator)
        return g["x"] - left, g["y"] - top, g["width"] + left + right, g["height"] + top + bottom

    def outer_position():
        return outer()[:2]

    _x, _y, width, height = outer()
    # The placement keeps the window inside the 1280 x 1024 screen.
    for pointer in [(120, 90), (min(520, 1280 - width), min(300, 1024 - height))]:
        program.invoke("translator", "hide_translator_window")
        x11.wait_until(lambda: not x11.geometry(desktop, translator)["viewable"])
        desktop.xdotool("mousemove", *map(str, pointer))
        assert local_socket.post(sock, b"text") == (0, b"ok")
        x11.wait_until(lambda: x11.geometry(desktop, translator)["viewable"])
        assert x11.wait_until(lambda: outer_position() == pointer, timeout=5), (outer_position(), pointer)
