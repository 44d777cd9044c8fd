"""A translation run as a user meets it: texts handed to the local socket are
streamed by a loopback OpenAI-compatible service into the translator window,
recorded in the history and timed on standard output; the cache, a new text
in the middle of a stream, back and forward (Ctrl+[ and Ctrl+] pressed in the
window), a restored history item and the endings "content_filter" and
"length" are read from the page itself and from the service's own log. One
program serves the module."""
import json
import re
import time

import pytest

from fetch_page import openai_at, write_config
from support import local_socket
from support.x11 import role_window, wait_until

PATH = "/v1/chat/completions"
PIECE_GAP = 0.05
CONTENT_FILTER_ERROR = "很抱歉！由于您使用的 LLM 有敏感词限制，很不幸这个请求已经触发了敏感词，请您接受这个结果。"
CHARS_LIMITED = "The number of characters exceeds the limit"

# Text sent: the pieces the service streams for it and its finish reason.
STREAMS = {
    "the first text to translate": (["第一", "段", "译文"], "stop"),
    "another text to translate": (["另一", "段译文"], "stop"),
    "a text that never ends": ([f"无尽{n} " for n in range(200)], "stop"),
    "a text that replaces it": (["替换", "的译文"], "stop"),
    "the text to go back to": (["回去", "的译文"], "stop"),
    "the text to go forward to": (["向前", "的译文"], "stop"),
    "a text the filter stops": ([], "content_filter"),
    "a text cut short": (["被截断", "的译"], "length"),
}


def event(delta, finish=None):
    return b"data: %s\n\n" % json.dumps({"choices": [{"delta": delta, "finish_reason": finish}]}).encode()


def by_text(r, request):
    """Streams the pieces of the text that the prompt ends with, PIECE_GAP apart, until the client goes."""
    prompt = json.loads(request["body"])["messages"][-1]["content"]
    pieces, finish = next(STREAMS[t] for t in STREAMS if prompt.endswith("\n\n" + t))
    r.head(200, "OK", (("Content-Type", "text/event-stream"),))
    for piece in pieces:
        time.sleep(PIECE_GAP)
        r.write(event({"role": "assistant", "content": piece}))
    r.write(event({}, finish))
    r.write(b"data: [DONE]\n\n")
    r.end()


def answer_of(text):
    return "".join(STREAMS[text][0])


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, by_text)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory):
    home = tmp_path_factory.mktemp("translation-run-home")
    write_config(home, {**openai_at(service, PATH), "defaultTargetLanguage": "zh-Hans"})
    p = module_launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    # Every text the answer shows, in order, as the page's DOM changes.
    p.js("translator", """
        window.__answers = [];
        const answer = () => document.querySelector('[data-testid="translator-answer"]');
        new MutationObserver(() => {
          const text = answer()?.textContent ?? '';
          if (text !== window.__answers.at(-1)) window.__answers.push(text);
        }).observe(document.body, {subtree: true, childList: true, characterData: true});
        return null;""")
    return p


VIEW = """
const value = (id) => document.querySelector(`[data-testid="${id}"]`);
// The answer area shows once the view has a text to answer.
const answer = value('translator-answer');
return {answer: answer?.textContent ?? '', translating: answer?.dataset.translating === 'true',
        caption: value('translator-caption')?.textContent ?? '', error: value('translator-error')?.textContent ?? null,
        editor: value('translator-editor').value,
        toasts: [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.textContent)};
"""


def view(program):
    return program.js("translator", VIEW)


def send(program, text):
    assert local_socket.post(program.home / "velmora.sock", text.encode()) == (0, b"ok")


def shown(program, answer, timeout=15):
    """The view once it shows `answer` and no run is under way."""
    found = wait_until(lambda: (lambda v: v if v["answer"] == answer and not v["translating"] else None)(view(program)),
                       timeout=timeout)
    assert found, view(program)
    return found


def requests(service):
    return len(service.requests_to(PATH))


def no_request_after(service, count):
    """The service got no request beyond `count`, also a moment later."""
    time.sleep(0.5)
    assert requests(service) == count


def history(program):
    return program.js("translator", """
        return await (await window.__pageServices.browserDatabase()).historyService.list();""")


def records_of(program, text, count=1, timeout=10):
    found = wait_until(lambda: (lambda r: r if len(r) >= count else None)(
        [r for r in history(program) if r["text"] == text]), timeout=timeout)
    assert found, history(program)
    return found


def selected_action_id(program):
    return program.js("translator", """
        const button = document.querySelector('[data-testid^="action-button-"][data-selected]');
        return Number(button.dataset.testid.slice('action-button-'.length));""")


PAGE_TRACE = re.compile(r"^\[ttft\] translate total=[\d.]+ms reason=(\S+) mode=translate provider=OpenAI "
                        r"target=zh-Hans chars=(\d+)", re.M)


def page_traces(program):
    return PAGE_TRACE.findall(program.stdout())


def test_a_socket_text_streams_into_the_window_is_recorded_timed_and_then_cached(program, service):
    first, second = "the first text to translate", "another text to translate"
    started_ms = time.time() * 1000
    program.js("translator", "window.__answers = []; return null")
    send(program, first)
    (request,) = service.wait_for_requests(PATH, 1)
    assert json.loads(request["body"])["messages"][-1]["content"].endswith("简体中文:\n\n" + first)
    shown(program, answer_of(first))
    # The first piece shows alone, at once; the rest follows, always adding to what was shown.
    answers = [a for a in program.js("translator", "return window.__answers") if a]
    assert answers[0] == "第一" and answers[-1] == answer_of(first)
    assert all(answer_of(first).startswith(a) for a in answers)

    (record,) = records_of(program, first)
    id_ = record.pop("id")
    assert isinstance(id_, int)
    token_count = record.pop("tokenCount")
    assert isinstance(token_count, int) and token_count >= 0
    created = record.pop("createdAt")
    assert started_ms <= created <= time.time() * 1000 and record.pop("updatedAt") == created
    assert record == {"text": first, "translatedText": answer_of(first), "sourceLang": "en", "targetLang": "zh-Hans",
                      "actionId": selected_action_id(program), "actionName": "Translate", "actionMode": "translate",
                      "provider": "OpenAI", "engineModel": "gpt-4o-mini", "wordMode": False, "favorite": False}
    assert wait_until(lambda: ("stop", str(len(first))) in page_traces(program))
    assert "[ttft][native] client=" in program.stdout()

    send(program, second)
    service.wait_for_requests(PATH, 2)
    shown(program, answer_of(second))
    # The first text again comes from the cache: shown without a request, and recorded once more.
    send(program, first)
    assert shown(program, answer_of(first))["caption"] == "Translated"
    no_request_after(service, 2)
    records_of(program, first, count=2)
    assert wait_until(lambda: ("cache-hit", str(len(first))) in page_traces(program))


def test_a_new_text_mid_stream_closes_the_first_connection_and_only_its_answer_shows(program, service):
    endless, replacement = "a text that never ends", "a text that replaces it"
    before = requests(service)
    send(program, endless)
    first = service.wait_for_requests(PATH, before + 1)[before]
    assert wait_until(lambda: view(program)["answer"].startswith("无尽0 无尽1 "))

    send(program, replacement)
    service.wait_for_requests(PATH, before + 2)
    # Its stream would go on for 10 s: the server's write fails only once the client has gone.
    assert service.wait_closed(first["conn"], timeout=5) - first["at"] < 5
    shown(program, answer_of(replacement))
    time.sleep(3 * PIECE_GAP)
    assert view(program)["answer"] == answer_of(replacement)
    assert requests(service) == before + 2


def test_back_forward_and_a_history_restore_show_stored_answers_without_a_request(program, service, desktop):
    back_to, forward_to = "the text to go back to", "the text to go forward to"
    for text in (back_to, forward_to):
        count = requests(service)
        send(program, text)
        service.wait_for_requests(PATH, count + 1)
        shown(program, answer_of(text))
    count = requests(service)
    desktop.xdotool("windowactivate", "--sync", str(role_window(desktop, program.proc.pid, "translator")))
    assert wait_until(lambda: program.js("translator", "return document.hasFocus()"))

    desktop.xdotool("key", "--clearmodifiers", "ctrl+bracketleft")
    assert shown(program, answer_of(back_to))["editor"] == back_to
    desktop.xdotool("key", "--clearmodifiers", "ctrl+bracketright")
    assert shown(program, answer_of(forward_to))["editor"] == forward_to
    no_request_after(service, count)

    (record,) = records_of(program, back_to)
    program.invoke("translator", "show_history_window")
    program.wait_for_page("history")
    program.js("history", "await window.__QUOLVA__.event.emitTo('translator', 'history:restore', %s); return null"
               % json.dumps(record))
    restored = shown(program, answer_of(back_to))
    assert (restored["editor"], restored["caption"], restored["error"]) == (back_to, "", None)
    no_request_after(service, count)


@pytest.mark.parametrize("text, caption, error, answer, toast", [
    ("a text the filter stops", "Error", CONTENT_FILTER_ERROR, "", None),
    # Cut short, the answer keeps the running caption.
    ("a text cut short", "Translating...", None, "被截断的译", CHARS_LIMITED),
])
def test_the_endings_content_filter_and_length_show_their_texts(program, service, text, caption, error, answer, toast):
    count = requests(service)
    send(program, text)
    service.wait_for_requests(PATH, count + 1)
    ended = wait_until(lambda: (lambda v: v if not v["translating"] and (v["error"] or v["answer"]) else None)(
        view(program)), timeout=15)
    assert ended, view(program)
    assert (ended["caption"], ended["error"], ended["answer"]) == (caption, error, answer)
    if toast:
        # The toaster draws a toast on its next render, which may come after the run's end.
        assert wait_until(lambda: any(toast in t for t in view(program)["toasts"]), timeout=5), view(program)["toasts"]
    else:
        assert not any(CHARS_LIMITED in t for t in ended["toasts"])
