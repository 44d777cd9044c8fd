"""The compact lookup popup as a user meets it: a text handed to the local
socket is translated by the translator window through a loopback service and
the popup mirrors the streamed answer piece by piece, shows a failed run's
error in red and takes the size of its content up to its limits. What the
popup showed is read from its own page. One program serves the module."""
import json
import time

import pytest

from fetch_page import openai_at, write_config
from support import local_socket
from support import sse_server as sse
from support.x11 import geometry, role_window, wait_until

PATH = "/v1/chat/completions"
PIECE_GAP = 0.4
LONG = [f"line {n}\n\n" for n in range(40)]

# Text sent: the pieces the service streams for it, or None for a refused request.
STREAMS = {
    "warm up": ["ok"],
    "a word to look up": ["Nach", "schlag", "en"],
    "a word the service refuses": None,
    "a word with a long answer": LONG,
    "a short word": ["kurz"],
}


def event(delta, finish=None):
    return b"data: %s\n\n" % json.dumps({"choices": [{"delta": delta, "finish_reason": finish}]}).encode()


def by_text(r, request):
    prompt = json.loads(request["body"])["messages"][-1]["content"]
    pieces = next(STREAMS[t] for t in STREAMS if prompt.endswith("\n\n" + t))
    if pieces is None:
        return sse.body(b'{"error":{"message":"bad key"}}', status=401, reason="Unauthorized",
                        headers=(("Content-Type", "application/json"),))(r, request)
    r.head(200, "OK", (("Content-Type", "text/event-stream"),))
    gap = PIECE_GAP if len(pieces) < 10 else 0.01
    for piece in pieces:
        time.sleep(gap)
        r.write(event({"role": "assistant", "content": piece}))
    r.write(event({}, "stop"))
    r.write(b"data: [DONE]\n\n")
    r.end()


# Every state the popup's result area takes, in order, as its DOM changes.
RECORDER = """
    window.__states = [];
    const state = () => {
      const area = document.querySelector('[data-lookup-result]');
      const error = document.querySelector('[data-lookup-error]');
      return {text: area?.querySelector('[data-lookup-text]')?.textContent ?? '',
              caret: !!document.querySelector('[data-lookup-caret]'),
              error: error?.textContent ?? '', errorColour: error ? getComputedStyle(error).color : ''};
    };
    new MutationObserver(() => {
      const now = state();
      if (JSON.stringify(now) !== JSON.stringify(window.__states.at(-1))) window.__states.push(now);
    }).observe(document.body, {subtree: true, childList: true, characterData: true});
    return null;"""


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, by_text)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory):
    home = tmp_path_factory.mktemp("inline-lookup-home")
    write_config(home, {**openai_at(service, PATH), "useCompactLookup": True, "defaultTargetLanguage": "de"})
    p = module_launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    send(p, "warm up")
    p.wait_for_page("inline_lookup")
    assert wait_until(lambda: final(p)["text"] == "ok", timeout=15), final(p)
    p.js("inline_lookup", RECORDER)
    return p


def send(program, text):
    assert local_socket.post(program.home / "velmora.sock", text.encode()) == (0, b"ok")


def states(program):
    return program.js("inline_lookup", "return window.__states")


def final(program):
    return program.js("inline_lookup", """
        const text = document.querySelector('[data-lookup-text]')?.textContent ?? '';
        return {text, caret: !!document.querySelector('[data-lookup-caret]'),
                error: document.querySelector('[data-lookup-error]')?.textContent ?? ''};""")


def settled(program, predicate, timeout=15):
    found = wait_until(lambda: (lambda s: s if predicate(s) and not s["caret"] else None)(final(program)),
                       timeout=timeout)
    assert found, final(program)
    return found


def popup_geometry(program):
    return geometry(program.desktop, role_window(program.desktop, program.proc.pid, "inline_lookup"))


def test_the_popup_mirrors_the_streamed_answer_piece_by_piece(program):
    program.js("inline_lookup", "window.__states.length = 0; return null;")
    send(program, "a word to look up")
    settled(program, lambda s: s["text"] == "Nachschlagen")
    texts = [s["text"] for s in states(program)]
    # The new text first empties the area (the spinner), then the pieces arrive.
    after = texts[texts.index(""):]
    growing = [t for i, t in enumerate(after) if t and t != after[i - 1]]
    assert growing == ["Nach", "Nachschlag", "Nachschlagen"], texts
    # The caret blinks while the answer streams and goes with its end.
    assert any(s["caret"] and s["text"] == "Nach" for s in states(program))
    assert not states(program)[-1]["caret"]
    # The same text again keeps the finished result: no new request, no spinner.
    before = len(program.js("inline_lookup", "return window.__states"))
    send(program, "a word to look up")
    time.sleep(1)
    assert final(program)["text"] == "Nachschlagen"
    assert len(states(program)) == before


def test_a_failed_run_shows_its_error_in_red_and_no_text(program):
    send(program, "a word the service refuses")
    found = settled(program, lambda s: s["error"])
    assert found["text"] == ""
    translator_error = program.js("translator",
                                  "return document.querySelector('[data-testid=\"translator-error\"]')?.textContent")
    assert found["error"] == translator_error
    dark = program.js("inline_lookup", "return document.documentElement.dataset.mantineColorScheme === 'dark'")
    colour = states(program)[-1]["errorColour"]
    assert colour == ("rgb(252, 165, 165)" if dark else "rgb(220, 38, 38)"), colour


def test_the_popup_grows_with_its_content_up_to_its_limits(program):
    send(program, "a word with a long answer")
    settled(program, lambda s: "line 39" in s["text"])
    area = program.js("inline_lookup", """
        const area = document.querySelector('[data-lookup-result]');
        const panel = document.querySelector('[data-inline-lookup]');
        return {client: area.clientHeight, scroll: area.scrollHeight,
                panel: Math.ceil(panel.getBoundingClientRect().height), width: Math.ceil(panel.scrollWidth)};""")
    assert area["client"] <= 340 < area["scroll"], area  # the result scrolls inside its area
    assert wait_until(lambda: popup_geometry(program)["height"] == area["panel"]), (popup_geometry(program), area)
    tall = popup_geometry(program)
    assert 180 <= tall["width"] <= 500

    send(program, "a short word")
    settled(program, lambda s: s["text"] == "kurz")
    assert wait_until(lambda: popup_geometry(program)["height"] < tall["height"]), popup_geometry(program)
    short = program.js("inline_lookup",
                       "return Math.ceil(document.querySelector('[data-inline-lookup]').getBoundingClientRect().height)")
    assert wait_until(lambda: popup_geometry(program)["height"] == short), (popup_geometry(program), short)
    assert popup_geometry(program)["width"] >= 180


def test_escape_in_the_popup_hides_it(program):
    send(program, "a short word")
    assert wait_until(lambda: popup_geometry(program)["viewable"])
    g = popup_geometry(program)
    program.desktop.xdotool("mousemove", "--sync", str(g["x"] + g["width"] // 2), str(g["y"] + g["height"] // 2))
    program.desktop.xdotool("click", "1")
    program.desktop.xdotool("key", "Escape")
    assert wait_until(lambda: not popup_geometry(program)["viewable"]), "Escape did not hide the popup"
