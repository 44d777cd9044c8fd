"""Texts sent through the local socket become language-model requests whose
messages are exactly the prompts built for them: the translator view detects
the language, picks the target, builds the prompt of the built-in Translate
action and sends it to a loopback OpenAI-compatible service, whose answer it
shows."""
import json
import os
import time
from pathlib import Path

import pytest

from fetch_page import openai_at, write_config
from support import local_socket
from support import sse_server as sse

PATH = "/v1/chat/completions"

VIEW = """
const value = (id) => document.querySelector(`[data-testid="${id}"]`);
const answer = value('translator-answer');
return {source: value('translator-source').value, target: value('translator-target').value,
        answer: answer.textContent, done: !answer.dataset.translating,
        error: value('translator-error')?.textContent ?? null};
"""

ANSWER = [
    b'data: {"choices":[{"delta":{"role":"assistant","content":"\xe7\xad\x94"},"finish_reason":null}]}\n\n',
    b'data: {"choices":[{"delta":{},"finish_reason":"stop"}]}\n\n',
    b"data: [DONE]\n\n",
]

TRANSLATOR = "You are a professional translator."
ONLY = "Only reply the result and nothing else. "
CHINESE_DICTIONARY = (
    "你是一个翻译引擎，请翻译给出的文本，只需要翻译不需要解释。当且仅当文本只有一个单词时，请给出单词原始形态（如果有）、"
    "单词的语种、对应的音标或转写、所有含义（含词性）、双语示例，至少三条例句。如果你认为单词拼写错误，请提示我最可能的正确拼写，"
    "否则请严格按照下面格式给到翻译结果：\n"
    "    <单词>\n"
    "    [<语种>]· / <Pinyin>\n"
    "    [<词性缩写>] <中文含义>]\n"
    "    例句：\n"
    "    <序号><例句>(例句翻译)\n"
    "    词源：\n"
    "    <词源>")

# Text sent, detected source, chosen target, the one user message (a single word asks for the word article).
CASES = [
    ("hello world\n", "en", "zh-Hans", f"{TRANSLATOR}\n\n{ONLY}Please translate to 简体中文:\n\nhello world"),
    ("apple", "en", "zh-Hans", f"{CHINESE_DICTIONARY}\n\n{ONLY}好的，我明白了，请给我这个单词。:\n\n单词是：apple"),
    ("這是一個測試", "zh-Hant", "en", f"{TRANSLATOR}\n\n{ONLY}Please translate to English:\n\n這是一個測試"),
]


@pytest.fixture
def translating(launch, desktop, sse_server):
    """A program whose settings point the OpenAI provider at the loopback service."""
    home = Path(desktop.tmp) / f"prompts-{os.getpid()}-{time.monotonic_ns()}"
    write_config(home, {**openai_at(sse_server, PATH), "defaultTargetLanguage": "zh-Hans",
                        "writingTargetLanguage": "en"})
    sse_server.route(PATH, sse.sse(ANSWER, delay=0.01))
    p = launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    return p


def view_after_run(program, timeout=30):
    """The view once the run under way has ended (a run empties the answer as it starts)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        view = program.js("translator", VIEW)
        if view["done"] and view["answer"]:
            return view
        time.sleep(0.05)
    raise AssertionError(f"the run did not end: {program.js('translator', VIEW)!r}")


def test_socket_texts_reach_the_service_as_their_golden_prompts(translating, sse_server):
    for index, (text, source, target, message) in enumerate(CASES):
        assert local_socket.post(translating.home / "velmora.sock", text.encode()) == (0, b"ok")
        request = sse_server.wait_for_requests(PATH, count=index + 1)[index]
        body = json.loads(request["body"])
        assert body["messages"] == [{"role": "user", "content": message}]
        assert (body["model"], body["stream"]) == ("gpt-4o-mini", True)
        view = view_after_run(translating)
        assert (view["source"], view["target"], view["answer"], view["error"]) == (source, target, "答", None)
    assert len(sse_server.requests_to(PATH)) == len(CASES)
