"""Streamed requests from a page: the events and the answer in order, the
timing line, cancellation, and the option and argument errors, each seen by
the loopback service that the request went to (or did not go to)."""
import json
import time

import pytest

from fetch_page import kinds, stream, text, timing_lines
from support import sse_server as sse

# "Grüße, 世界 😀" cut inside every kind of character.
PIECES = [b"data: Gr\xc3", b"\xbc\xc3\x9fe, \xe4", b"\xb8\x96\xe7\x95", b"\x8c \xf0\x9f", b"\x98", b"\x80\n\n"]
TEXT = "data: Grüße, 世界 😀\n\n"


def test_the_page_gets_the_status_every_character_and_done_then_the_answer(program, sse_server):
    sse_server.route("/v1/chat/completions", sse.sse(PIECES))
    options = {"method": "POST", "headers": {"Content-Type": "application/json", "Authorization": "Bearer k"},
               "body": '{"stream":true,"q":"é"}'}
    log = stream(program, sse_server.url("/v1/chat/completions"), options)

    assert kinds(log)[0] == "status" and kinds(log)[-2:] == ["chunk", "answer"]
    assert set(kinds(log)[1:-2]) == {"chunk"}
    assert text(log) == TEXT
    t = log[0]["payload"]["timings"]
    assert log[0]["raw"] == ('{"id":"req-1","status":200,"timings":{"clientMs":%d,"headersMs":%d}}'
                             % (t["clientMs"], t["headersMs"]))
    chunks = [e["payload"] for e in log if e["kind"] == "chunk"]
    first = next(e["raw"] for e in log if e["kind"] == "chunk")
    assert first.startswith('{"id":"req-1","data":"data: Gr","done":false,"status":200,"timings":{"clientMs":')
    assert list(json.loads(first)["timings"]) == ["clientMs", "headersMs", "firstChunkMs"]
    assert all("timings" not in c for c in chunks[1:])
    assert [c["done"] for c in chunks] == [False] * (len(chunks) - 1) + [True]
    assert chunks[-1]["data"] == "" and all(c["status"] == 200 for c in chunks)
    assert log[-1]["value"] == ""

    (request,) = sse_server.requests_to("/v1/chat/completions")
    assert request["method"] == "POST" and request["body"] == '{"stream":true,"q":"é"}'.encode()
    assert ("Authorization", "Bearer k") in request["headers"]

    client, headers, first, pieces, total, code = timing_lines(program)[0]
    assert first != "-" and int(pieces) >= 2 and code == "200"
    assert int(client) <= int(total) and int(headers) <= int(total)


def test_a_burst_of_pieces_arrives_whole_and_in_order_before_done_and_the_answer(program, sse_server):
    # Written back to back, the pieces reach the page while earlier ones still wait for it.
    pieces = [piece for n in range(300) for piece in (b"data: %d \xc3" % n, b"\xa9\n\n")]
    sse_server.route("/burst", sse.sse(pieces, delay=0))
    log = stream(program, sse_server.url("/burst"))
    assert text(log) == b"".join(pieces).decode()
    assert kinds(log)[0] == "status" and kinds(log)[-2:] == ["chunk", "answer"]
    chunks = [e["payload"] for e in log if e["kind"] == "chunk"]
    assert [c["done"] for c in chunks] == [False] * (len(chunks) - 1) + [True]
    assert "timings" in chunks[0] and all("timings" not in c for c in chunks[1:])


def test_a_body_ending_inside_a_character_ends_with_a_replacement(program, sse_server):
    sse_server.route("/cut", sse.sse([b"data: ok ", b"\xe4\xb8"]))
    log = stream(program, sse_server.url("/cut"))
    chunks = [e["payload"] for e in log if e["kind"] == "chunk"]
    assert text(log) == "data: ok \ufffd"
    assert chunks[-2]["data"] == "\ufffd" and "timings" not in chunks[-2]
    assert chunks[-1]["done"] is True and log[-1] == {**log[-1], "kind": "answer", "value": ""}


def test_an_empty_body_sends_only_the_status_and_done(program, sse_server):
    sse_server.route("/empty", sse.body(b"", status=500, reason="Internal Server Error"))
    log = stream(program, sse_server.url("/empty"))
    assert kinds(log) == ["status", "chunk", "answer"]
    assert log[0]["payload"]["status"] == 500 and log[1]["payload"]["done"] is True
    _, _, first, pieces, _, code = timing_lines(program)[0]
    assert (first, pieces, code) == ("-", "0", "500")


def test_an_error_status_streams_its_body(program, sse_server):
    sse_server.route("/missing", sse.body(b'{"error":"no such model"}', status=404, reason="Not Found"))
    log = stream(program, sse_server.url("/missing"))
    assert log[0]["payload"]["status"] == 404
    assert text(log) == '{"error":"no such model"}' and log[-1]["value"] == ""


def test_abort_after_three_chunks_ends_promptly_and_closes_the_connection(program, sse_server):
    sse_server.route("/endless", sse.endless(interval=0.1))
    log = stream(program, sse_server.url("/endless"), abort_after=3)
    abort_at = next(e["at"] for e in log if e["kind"] == "abort")
    done = next(e for e in log if e["kind"] == "chunk" and e["payload"]["done"])
    assert done["at"] - abort_at < 1000, log
    assert log[-1]["kind"] == "answer" and log[-1]["value"] == ""
    assert len([e for e in log if e["kind"] == "chunk" and not e["payload"]["done"]]) <= 4
    (request,) = sse_server.requests_to("/endless")
    sse_server.wait_closed(request["conn"], timeout=3)
    assert timing_lines(program)[0][5] == "200"


@pytest.mark.parametrize("aborts", [
    [{"id": "REQ-1"}, {"id": " req-1"}, {"id": 1}, ["req-1", "x"], {"other": "req-1"}],
])
def test_aborts_with_another_id_or_unreadable_change_nothing(program, sse_server, aborts):
    sse_server.route("/five", sse.sse([b"data: %d\n\n" % n for n in range(5)], delay=0.1))
    log = stream(program, sse_server.url("/five"), id="req-1", abort_after=1, aborts=aborts)
    assert text(log) == "".join("data: %d\n\n" % n for n in range(5))
    assert log[-1] == {**log[-1], "kind": "answer", "value": ""}


def test_an_abort_array_with_the_id_cancels(program, sse_server):
    sse_server.route("/endless", sse.endless(interval=0.1))
    log = stream(program, sse_server.url("/endless"), id="", abort_after=2, aborts=[[""]])
    assert len([e for e in log if e["kind"] == "chunk" and not e["payload"]["done"]]) <= 3
    assert log[-1]["value"] == ""


def test_an_abort_before_the_status_changes_nothing(program, sse_server):
    def slow_head(r, request):
        time.sleep(0.5)
        sse.sse([b"data: a\n\n", b"data: b\n\n"])(r, request)
    sse_server.route("/slow", slow_head)
    log = stream(program, sse_server.url("/slow"), early_aborts=[{"id": "req-1"}])
    assert text(log) == "data: a\n\ndata: b\n\n" and log[-1]["value"] == ""


def test_a_connection_broken_mid_body_answers_the_read_error_after_done(program, sse_server):
    sse_server.route("/broken", sse.broken([b"data: a\n\n", b"data: \xe4"]))
    log = stream(program, sse_server.url("/broken"))
    assert kinds(log)[-1] == "error"
    assert log[-1]["value"].startswith("failed to read response chunk: ")
    chunks = [e["payload"] for e in log if e["kind"] == "chunk"]
    assert [c["data"] for c in chunks] == ["data: a\n\n", "data: ", "\ufffd", ""] and chunks[-1]["done"]


BAD_OPTIONS = [
    ("", "failed to parse fetch options: EOF while parsing a value at line 1 column 0"),
    ('{"method":null,"method":"GET"}', "failed to parse fetch options: duplicate field `method` at line 1 column 23"),
    ('{"headers":null}', "failed to parse fetch options: invalid type: null, expected a map at line 1 column 15"),
    ('{"body":{"a":1}}', "failed to parse fetch options: invalid type: map, expected a string at line 1 column 8"),
    ('[null,{},null,1]', "failed to parse fetch options: trailing characters at line 1 column 15"),
    ('{"headers":{"a b":"1"}}', "invalid header name a b: invalid HTTP header name"),
    ('{"headers":{"X-A":"1\\n2"}}', "invalid value for header X-A: failed to parse header value"),
    ('{"method":""}', "failed to parse method: invalid HTTP method"),
    ('{"method":"G T"}', "failed to parse method: invalid HTTP method"),
]


@pytest.mark.parametrize("options,error", BAD_OPTIONS)
def test_bad_options_answer_their_error_without_a_request_or_an_event(program, sse_server, options, error):
    log = stream(program, sse_server.url("/never"), options)
    assert log == [{**log[0], "kind": "error", "value": error}]
    assert sse_server.requests_to("/never") == []


@pytest.mark.parametrize("url,prefix", [
    ("api.example.com/v1", "failed to parse url: relative URL without a base"),
    ("http://127.0.0.1:70000/", "failed to parse url: invalid port number"),
    ("file:///etc/hostname", "failed to call API: "),
    ("ftp://127.0.0.1/x", "failed to call API: "),
])
def test_bad_or_foreign_urls_answer_without_an_event(program, url, prefix):
    log = stream(program, url)
    assert kinds(log) == ["error"] and log[0]["value"].startswith(prefix)


def test_a_redirect_to_another_scheme_is_refused(program, sse_server):
    sse_server.route("/to-file", sse.redirect("file:///etc/hostname"))
    sse_server.route("/to-ftp", sse.redirect("ftp://127.0.0.1/x", status=307))
    for path in ("/to-file", "/to-ftp"):
        log = stream(program, sse_server.url(path), {"method": "GET"})
        assert kinds(log) == ["error"] and log[0]["value"].startswith("failed to call API: "), log


def test_header_names_in_any_case_become_one_header_and_tabs_pass(program, sse_server):
    sse_server.route("/h", sse.body(b"ok"))
    stream(program, sse_server.url("/h"), '{"method":"get","headers":{"x-a":"1","X-A":"2","X-T":"a\\tb"}}')
    (request,) = sse_server.requests_to("/h")
    assert request["method"] == "get"
    assert len([n for n, _ in request["headers"] if n.lower() == "x-a"]) == 1
    assert ("X-T", "a\tb") in request["headers"]


def test_log_perf_line_prints_the_text_as_one_line(program):
    program.invoke("translator", "log_perf_line", {"line": "[ttft] a\nb"})
    program.invoke("translator", "log_perf_line", {"line": ""})
    program.wait_for_output("[ttft] a\nb\n\n")


def test_many_open_streams_still_start_and_stop_on_abort(program, sse_server):
    # More endless streams than the runtime has workers: each must start, and
    # the aborts (delivered as runtime tasks) must still reach them.
    import os
    count = (os.cpu_count() or 2) + 4
    sse_server.route("/endless", sse.endless(interval=0.1))
    result = program.js("translator", """
        const ev = window.__QUOLVA__.event;
        const ids = Array.from({length: %d}, (_, i) => 'many-' + i);
        const started = new Set();
        await ev.listen('fetch-stream-status-code', (e) => started.add(e.payload.id));
        const answers = ids.map((id) => window.__QUOLVA__.core.invoke('fetch_stream',
            {id, url: %s, optionsStr: '{"method":"GET"}'}));
        const deadline = Date.now() + 10000;
        while (started.size < ids.length && Date.now() < deadline) await new Promise(r => setTimeout(r, 50));
        const allStarted = started.size;
        for (const id of ids) await ev.emit('abort-fetch-stream', {id});
        const ended = await Promise.race([
            Promise.all(answers),
            new Promise(r => setTimeout(() => r('timed out'), 10000))]);
        return {allStarted, ended};
    """ % (count, json.dumps(sse_server.url("/endless"))), timeout=40)
    assert result["allStarted"] == count
    assert result["ended"] == [""] * count
