"""The main hotkey as a user meets it: text selected in another application,
the chord pressed (also with NumLock on), and the translator window comes up
by the pointer with that text translated by the loopback service. The
answer is read from the translator page itself."""
import json

import pytest

from fetch_page import openai_at, write_config
from support import sse_server as sse
from support.x11 import frame_extents, geometry, role_window, wait_until

HOTKEY = "ctrl+alt+t"
PATH = "/v1/chat/completions"
ANSWERS = {"hello world": "Hallo Welt", "good morning": "Guten Morgen"}


def by_text(r, request):
    """Answers each text with its translation, found in the request's prompt."""
    prompt = json.loads(request["body"])["messages"][-1]["content"]
    text = next(t for t in ANSWERS if prompt.endswith(t))
    sse.sse(sse.chat_answer(ANSWERS[text]), delay=0.05)(r, request)


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, by_text)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory):
    home = tmp_path_factory.mktemp("main-hotkey-home")
    write_config(home, {**openai_at(service, PATH), "hotkey": HOTKEY, "defaultTargetLanguage": "de",
                        "runAtStartup": True})
    p = module_launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    p.wait_for_hotkey(HOTKEY)
    return p


def page_answer(program):
    return program.js("translator", """
        const answer = document.querySelector('[data-testid="translator-answer"]');
        return answer && !answer.dataset.translating ? answer.textContent : null;""")


@pytest.mark.parametrize("text, pointer, num_lock", [
    ("hello world", (200, 150), False),
    ("good morning", (450, 120), True),
])
def test_the_hotkey_shows_the_selected_text_translated_by_the_pointer(program, service, desktop, fixture_window,
                                                                      text, pointer, num_lock):
    fixture_window.set_text(f"<{text}>")
    fixture_window.select(1, 1 + len(text))
    fixture_window.focus()
    desktop.xdotool("mousemove", *map(str, pointer))
    requests = len(service.requests_to(PATH))
    if num_lock:
        desktop.xdotool("key", "Num_Lock")
    try:
        desktop.xdotool("key", HOTKEY)
        prompt = json.loads(service.wait_for_requests(PATH, requests + 1)[requests]["body"])["messages"][-1]["content"]
    finally:
        if num_lock:
            desktop.xdotool("key", "Num_Lock")
    assert prompt.endswith(f"Deutsch:\n\n{text}")
    assert wait_until(lambda: page_answer(program) == ANSWERS[text], timeout=15), page_answer(program)

    wid = role_window(desktop, program.proc.pid, "translator")
    where = geometry(desktop, wid)
    left, _, top, _ = frame_extents(desktop, wid)
    assert where["viewable"]
    assert (where["x"] - left, where["y"] - top) == pointer
    program.invoke("translator", "hide_translator_window")
