"""Texts sent through the local socket become language-model requests whose
messages are exactly the prompts built for them: the translator page detects
the language, picks the target, builds the prompt of the built-in Translate
action and sends it to a loopback OpenAI-compatible service.

Until the translator view runs translations by itself, the page's own
services do its part here, subscribed to "change-text" as the view is."""
import json
import time

import pytest

from support import local_socket
from support import sse_server as sse
from support.loopback_settings import CHAT_PATH, loopback_openai_home

PATH = CHAT_PATH

FOLLOW_TEXTS = """
window.__runs = [];
await window.__QUOLVA__.event.listen('change-text', async (e) => {
  const s = window.__pageServices;
  const run = {text: e.payload, messages: [], errors: [], finish: null, done: false};
  window.__runs.push(run);
  try {
    const settings = await s.getSettings();
    run.from = await s.detectLanguage(run.text);
    run.to = s.chooseTargetLanguage(run.from, settings.defaultTargetLanguage, settings.writingTargetLanguage);
    await s.translate({
      text: run.text, action: s.builtinActions[0], detectFrom: run.from, detectTo: run.to,
      onMessage: (m) => run.messages.push(m), onError: (err) => run.errors.push(err),
      onFinish: (reason) => { run.finish = reason; },
    });
  } catch (err) {
    run.failure = String(err);
  }
  run.done = true;
});
return null;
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

# Text sent, detected source, chosen target, the one user message, word mode.
CASES = [
    ("hello world\n", "en", "zh-Hans", f"{TRANSLATOR}\n\n{ONLY}Please translate to 简体中文:\n\nhello world", False),
    ("apple", "en", "zh-Hans", f"{CHINESE_DICTIONARY}\n\n{ONLY}好的，我明白了，请给我这个单词。:\n\n单词是：apple", True),
    ("這是一個測試", "zh-Hant", "en", f"{TRANSLATOR}\n\n{ONLY}Please translate to English:\n\n這是一個測試", False),
]


@pytest.fixture
def translating(launch, desktop, sse_server):
    """A program whose settings point the OpenAI provider at the loopback service."""
    home = loopback_openai_home(desktop, sse_server, "prompts", defaultTargetLanguage="zh-Hans",
                                writingTargetLanguage="en")
    sse_server.route(PATH, sse.sse(ANSWER, delay=0.01))
    p = launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    p.js("translator", FOLLOW_TEXTS)
    return p


def wait_for_run(program, index, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        runs = program.js("translator", "return window.__runs")
        if len(runs) > index and runs[index]["done"]:
            return runs[index]
        time.sleep(0.05)
    raise AssertionError(f"run {index} did not end: {program.js('translator', 'return window.__runs')!r}")


def test_socket_texts_reach_the_service_as_their_golden_prompts(translating, sse_server):
    for index, (text, source, target, message, word_mode) in enumerate(CASES):
        assert local_socket.post(translating.home / "velmora.sock", text.encode()) == (0, b"ok")
        run = wait_for_run(translating, index)
        assert (run["from"], run["to"], run.get("failure"), run["errors"]) == (source, target, None, [])
        assert run["messages"] == [{"content": "答", "role": "assistant", "isWordMode": word_mode}]
        assert run["finish"] == "stop"

        request = sse_server.wait_for_requests(PATH, count=index + 1)[index]
        body = json.loads(request["body"])
        assert body["messages"] == [{"role": "user", "content": message}]
        assert (body["model"], body["stream"]) == ("gpt-4o-mini", True)
