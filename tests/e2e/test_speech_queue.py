"""Speaking answers in the real program with the tiny offline speech models
from the loopback mirrors: a click on the answer's speaker sends the answer to
synthesize_local_tts in pieces, in order and never more than three at a time,
the pieces are scheduled back to back on the audio clock while the answer's
words light up in order, and a click on the speaking control stops the
playback. A hook in the page records the synthesis calls, the audio sources
the page starts and stops, the volume fades and the lit words."""
import json

import pytest

from fetch_page import write_config
from support import sse_server as sse
from support.model_mirror import EN, ZH
from support.sse_server import SseServer
from support.x11 import geometry, role_window, wait_until

CHINESE = "早上好！今天的天气很好，阳光明媚。我们一起去公园散步吧。然后在湖边的小餐馆吃午饭，好吗？谢谢你。"
CHINESE_PIECES = ["早上好！", "今天的天气很好，阳光明媚。", "我们一起去公园散步吧。", "然后在湖边的小餐馆吃午饭，好吗？", "谢谢你。"]
ENGLISH = ("Good evening. The weather was lovely today, see https://example.com/weather for more. "
           "Shall we walk in the park tomorrow? We could have lunch by the lake at 12.30 then. Thank you!")
ENGLISH_PIECES = ["Good evening.", "The weather was lovely today, see for more.", "Shall we walk in the park tomorrow?",
                  "We could have lunch by the lake at 12.30 then.", "Thank you!"]
ANSWERS = {"good morning": CHINESE, "晚上好，朋友们": ENGLISH}
CORS = (("Content-Type", "application/json"), ("Access-Control-Allow-Origin", "*"))

HOOK = """
if (!window.__speech) {
  const log = window.__speech = {};
  const core = window.__QUOLVA__.core;
  const invoke = core.invoke;
  core.invoke = function (cmd, args) {
    const answer = invoke.call(this, cmd, args);
    if (cmd === 'synthesize_local_tts') {
      log.calls.push({text: args.text, lang: args.lang, rate: args.rate, outstanding: log.outstanding + 1});
      log.outstanding += 1;
      const settle = () => { log.outstanding -= 1; };
      answer.then(settle, settle);
    }
    return answer;
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    this.__round = log.round;
    log.starts.push({when, duration: this.buffer.duration, now: this.context.currentTime, calls: log.calls.length});
    return start.call(this, when, ...rest);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    // Sources of an earlier round are released after it; only this round's count.
    if (this.__round === log.round) log.stops += 1;
    return stop.apply(this, args);
  };
  new MutationObserver(() => {
    const lit = document.querySelector('[data-testid="translator-answer"] .tarvik-hit-speaking')?.textContent;
    if (lit && lit !== log.lit[log.lit.length - 1]) log.lit.push(lit);
  }).observe(document.body, {subtree: true, childList: true, attributes: true, characterData: true});
  const ramp = AudioParam.prototype.linearRampToValueAtTime;
  AudioParam.prototype.linearRampToValueAtTime = function (value, time) {
    log.fades.push(value);
    return ramp.call(this, value, time);
  };
}
Object.assign(window.__speech, {calls: [], starts: [], fades: [], stops: 0, outstanding: 0, round: {}, lit: []});
return true;"""

SPEAKER = "document.querySelector('[data-testid=\"translator-answer-speak\"]')"
STATE = f"return {SPEAKER}?.dataset.speakerState ?? null;"
LOG = "return window.__speech;"

DONE = """
const answer = document.querySelector('[data-testid="translator-answer"]');
return answer && !answer.dataset.translating && answer.textContent.includes(%s) ? true : null;"""


def chat_events(text):
    events = [{"type": "response.output_text.delta", "delta": text},
              {"type": "response.completed", "response": {"output_text": text}}]
    return [b"event: %s\ndata: %s\n\n" % (e["type"].encode(), json.dumps(e).encode()) for e in events]


@pytest.fixture
def app(launch, model_mirrors, model_archives, test_ca, tmp_path):
    chat = SseServer()

    def answer(r, request):
        prompt = json.dumps(json.loads(request["body"])["input"], ensure_ascii=False)
        text = next(ANSWERS[t] for t in ANSWERS if t in prompt)
        sse.sse(chat_events(text), delay=0.01)(r, request)

    chat.route("/v1/responses", answer)
    chat.route("/cdn-cgi/trace", sse.body(b"fl=1\nloc=DE\n", headers=CORS))
    for archive in (ZH, EN):
        model_mirrors.serve(0, archive, model_archives[archive])
    home = tmp_path / "home"
    write_config(home, {"provider": "OpenAI", "apiModel": "gpt-4o-mini", "apiKeys": "test-key",
                        "languageDetectionEngine": "local", "defaultTargetLanguage": "zh-Hans"})
    endpoints = {**model_mirrors.endpoints(), "openaiApi": chat.url(""), "openaiTrace": chat.url("")}
    program = launch(env={"SSL_CERT_FILE": str(test_ca.ca_file)}, endpoints=endpoints, home=home)
    program.wait_for_page("translator")
    assert wait_until(lambda: program.js("translator", "return !!document.querySelector('[data-testid=\"translator-editor\"]');"),
                      timeout=10), "the translator view never showed"
    program.js("translator", HOOK)
    yield program
    chat.close()


def translate(program, text, source, target):
    """Puts the text into the box and translates it from the source into the target language."""
    program.js("translator", """
        const editor = document.querySelector('[data-testid="translator-editor"]');
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(editor, %s);
        editor.dispatchEvent(new Event('input', {bubbles: true}));
        return true;""" % json.dumps(text))
    for select, code in (("translator-source", source), ("translator-target", target)):
        program.js("translator", """
            const select = document.querySelector('[data-testid="%s"]');
            if (select.value !== %s) {
              select.value = %s;
              select.dispatchEvent(new Event('change', {bubbles: true}));
            }
            return true;""" % (select, json.dumps(code), json.dumps(code)))
    # The header shows its action buttons once it has measured its room.
    assert wait_until(lambda: program.js("translator", TRANSLATE), timeout=10)
    answer = ANSWERS[text]
    assert wait_until(lambda: program.js("translator", DONE % json.dumps(answer[:8])), timeout=15), \
        program.js("translator", "return document.body.innerText")
    assert program.js("translator", VALUE % "translator-target") == target


TRANSLATE = """
const button = document.querySelector('[data-testid^="action-button-"][aria-label="Translate"]');
button?.click();
return !!button;"""
VALUE = "return document.querySelector('[data-testid=\"%s\"]').value;"


def click_speaker(program):
    """Clicks the answer's speaker control with the real mouse."""
    rect = program.js("translator", f"""
        const el = {SPEAKER};
        el.scrollIntoView({{block: 'center'}});
        const r = el.getBoundingClientRect();
        return {{x: r.left + r.width / 2, y: r.top + r.height / 2}};""")
    window = geometry(program.desktop, role_window(program.desktop, program.proc.pid, "translator"))
    program.desktop.xdotool("mousemove", str(round(window["x"] + rect["x"])), str(round(window["y"] + rect["y"])),
                            "click", "1")


def speak_to_the_end(program):
    program.js("translator", HOOK)
    click_speaker(program)
    assert wait_until(lambda: program.js("translator", "return window.__speech.calls.length;") > 0, timeout=5)
    # The first use of each model downloads it, so the end may take a while.
    assert wait_until(lambda: program.js("translator", STATE) == "idle", timeout=60)
    return program.js("translator", LOG)


def expect_queued_and_back_to_back(log, pieces, lang):
    assert [c["text"] for c in log["calls"]] == pieces
    assert {(c["lang"], c["rate"]) for c in log["calls"]} == {(lang, 1)}
    # Three pieces are asked for at once; each answer asks for the one three further on.
    assert max(c["outstanding"] for c in log["calls"]) == 3
    starts = log["starts"]
    assert len(starts) == len(pieces)
    assert starts[0]["calls"] == 4
    for before, after in zip(starts, starts[1:]):
        end = before["when"] + before["duration"]
        # Never over the previous piece, and no later than the end of it or,
        # for a piece that came late, the moment it came.
        assert end - 1e-6 <= after["when"] <= max(end, after["now"]) + 1e-6
    assert log["fades"] == []
    # The answer's words light up in the order they are spoken, up to the
    # last piece; the words of a web address, which is not spoken, never do.
    lit = log["lit"]
    assert len(lit) >= len(pieces) and in_order(lit, " ".join(pieces)) and lit[-1] in pieces[-1], lit


def in_order(words, text):
    at = 0
    for word in words:
        at = text.find(word, at)
        if at < 0:
            return False
        at += len(word)
    return True


def test_a_chinese_and_an_english_answer_are_spoken_piece_by_piece_and_stop_ends_it(app):
    translate(app, "good morning", "en", "zh-Hans")
    expect_queued_and_back_to_back(speak_to_the_end(app), CHINESE_PIECES, "zh-Hans")

    translate(app, "晚上好，朋友们", "zh-Hans", "en")
    expect_queued_and_back_to_back(speak_to_the_end(app), ENGLISH_PIECES, "en")

    # Stopped as soon as the first piece plays: the volume fades out, the
    # control is idle at once, every source scheduled so far is stopped and
    # nothing more is asked for or scheduled.
    app.js("translator", HOOK)
    stopped = app.js("translator", f"""
        {SPEAKER}.click();
        while (window.__speech.starts.length === 0) await new Promise((r) => setTimeout(r, 5));
        {SPEAKER}.click();
        const atClick = JSON.parse(JSON.stringify(window.__speech));
        await new Promise((r) => requestAnimationFrame(r));
        return {{state: {SPEAKER}.dataset.speakerState, log: atClick}};""")
    assert stopped["state"] == "idle"
    assert stopped["log"]["fades"] == [0] and stopped["log"]["stops"] == 0
    calls = [c["text"] for c in stopped["log"]["calls"]]
    assert calls == ENGLISH_PIECES[:len(calls)]
    assert wait_until(lambda: app.js("translator", "return window.__speech.outstanding;") == 0, timeout=10)
    assert wait_until(lambda: app.js("translator", "return window.__speech.stops;") > 0, timeout=5)
    log = app.js("translator", LOG)
    assert len(log["calls"]) == len(calls)
    assert len(log["starts"]) == len(stopped["log"]["starts"]) == log["stops"]
    assert app.js("translator", STATE) == "idle"
