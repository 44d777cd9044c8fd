"""The pages' stream client against a loopback service: the pieces of the
answer in order, the end at the command's completion, and cancellation that
the service sees as a closed connection."""
import json
import re

from support import sse_server as sse

REQUEST = """
const got = [];
const statuses = [];
const controller = new AbortController();
let failure = null;
try {
  await window.__pageServices.streamRequest(%(url)s, {
    method: 'POST',
    headers: {'Content-Type': 'application/json', Authorization: 'Bearer k'},
    body: '{"stream":true}',
    signal: controller.signal,
    onStatusCode: (s) => statuses.push(s),
    onMessage: (m) => { got.push(m); if (got.length === %(abort_after)d) controller.abort(); },
    onError: (e) => got.push({error: e}),
  });
} catch (e) {
  failure = {name: e.name, message: e.message};
}
return {got, statuses, failure};
"""

NATIVE_TIMING = re.compile(r"^\[ttft\]\[native\] .*$", re.M)


def run(program, url, abort_after=0):
    return program.js("translator", REQUEST % {"url": json.dumps(url), "abort_after": abort_after}, timeout=60)


def test_a_streamed_request_delivers_the_pieces_in_order_and_ends_with_the_command(program, sse_server):
    sse_server.route("/v1/chat/completions", sse.sse([
        b"data: one\n\n", b"data: t", b"wo\n\n: comment\n\ndata: th", b"ree\ndata: lines\n\n", b"data: unfinished"]))
    result = run(program, sse_server.url("/v1/chat/completions"))
    assert result == {"got": ["one", "two", "three\nlines"], "statuses": [200], "failure": None}
    (request,) = sse_server.requests_to("/v1/chat/completions")
    assert request["method"] == "POST" and request["body"] == b'{"stream":true}'
    assert ("Authorization", "Bearer k") in request["headers"]


def test_an_error_status_hands_the_body_to_on_error(program, sse_server):
    sse_server.route("/v1/chat/completions", sse.body(b'{"error":{"message":"bad key"}}', status=401,
                                                      reason="Unauthorized"))
    result = run(program, sse_server.url("/v1/chat/completions"))
    assert result == {"got": [{"error": {"error": {"message": "bad key"}}}], "statuses": [401], "failure": None}


def test_aborting_closes_the_connection_and_prints_one_timing_line(program, sse_server):
    sse_server.route("/endless", sse.endless(interval=0.1))
    result = run(program, sse_server.url("/endless"), abort_after=3)
    assert result["got"] == ["0", "1", "2"]
    assert result["failure"]["name"] == "AbortError"
    (request,) = sse_server.requests_to("/endless")
    sse_server.wait_closed(request["conn"], timeout=5)
    program.wait_for_output("[ttft][native]")
    assert len(NATIVE_TIMING.findall(program.stdout())) == 1
