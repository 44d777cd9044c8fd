"""The pages' HTTP plug-in through window.__QUOLVA__.http.fetch: the URL
scope, the proxy option, the streamed body and cancellation, each checked on
the loopback service (and proxy) that got, or did not get, the request."""
import base64
import json
import time

import pytest

from fetch_page import write_config
from support import sse_server as sse
from support.program import ScriptError
from support.sse_server import SseServer

FETCH = """
let res;
try { res = await window.__QUOLVA__.http.fetch(%(url)s, %(init)s); }
catch (e) { return {error: e.message, isError: e instanceof Error}; }
const pieces = [];
const reader = res.body.getReader();
const decoder = new TextDecoder();
for (;;) {
  const {done, value} = await reader.read();
  if (done) break;
  pieces.push(decoder.decode(value, {stream: true}));
}
return {status: res.status, statusText: res.statusText, url: res.url,
        type: res.headers.get('content-type'), pieces};
"""


def header(request, name):
    return [v for n, v in request["headers"] if n.lower() == name]


def js_fetch(program, url, init=None, window="translator"):
    """The response as the page read it; a rejection raises ScriptError with its message."""
    got = program.js(window, FETCH % {"url": json.dumps(url), "init": json.dumps(init or {})}, timeout=30)
    if "error" in got:
        raise ScriptError(got["error"], got["isError"])
    return got


def test_an_address_outside_the_scope_is_refused(program, sse_server):
    url = sse_server.url("/v1/models?key=Secret")
    with pytest.raises(ScriptError) as e:
        js_fetch(program, url)
    assert str(e.value) == "url not allowed on the configured scope: " + sse_server.url("/v1/models")
    assert sse_server.requests == []


def test_an_address_under_the_users_base_goes_through_the_page_proxy(launch, sse_server, proxy_server):
    program = launch()
    write_config(program.home, {"apiURL": sse_server.url("/openai")})
    program.wait_for_page("translator")
    sse_server.route("/openai/v1/models", sse.sse([b'{"data":[', b'{"id":"gpt-\xc3', b'\xa9"}]}'],
                                                 headers=(("Content-Type", "application/json"),)))
    proxy = {"url": f"http://127.0.0.1:{proxy_server.port}", "noProxy": "",
             "basicAuth": {"username": "proxy-user", "password": "proxy-pass"}}
    got = js_fetch(program, sse_server.url("/openai/v1/models"),
                   {"headers": {"Content-Type": "application/json", "Authorization": "Bearer k"},
                    "proxy": {"all": proxy, "http": proxy, "https": proxy}, "connectTimeout": 5000})
    assert got["status"] == 200 and got["type"] == "application/json"
    assert "".join(got["pieces"]) == '{"data":[{"id":"gpt-é"}]}'
    assert got["url"] == sse_server.url("/openai/v1/models")
    (seen,) = [r for r in proxy_server.logged() if "/openai/" in r["target"]]
    assert seen["method"] == "GET" and seen["target"] == sse_server.url("/openai/v1/models")
    assert header(seen, "proxy-authorization") == ["Basic " + base64.b64encode(b"proxy-user:proxy-pass").decode()]
    (request,) = sse_server.requests_to("/openai/v1/models")
    assert header(request, "authorization") == ["Bearer k"]
    # Beside the user's base, the same host is out of scope.
    with pytest.raises(ScriptError) as e:
        js_fetch(program, sse_server.url("/other"))
    assert str(e.value).startswith("url not allowed on the configured scope: ")


def test_a_redirect_is_followed_only_within_the_scope(launch, sse_server):
    outside = SseServer()
    try:
        program = launch()
        write_config(program.home, {"apiURL": sse_server.url("/v1")})
        program.wait_for_page("translator")
        sse_server.route("/v1/x", sse.redirect(outside.url("/admin?token=Secret")))
        sse_server.route("/v1/within", sse.redirect("/v1/landing", status=307))
        sse_server.route("/v1/landing", sse.body(b"landed"))
        outside.route("/admin", sse.body(b"admin"))
        got = js_fetch(program, sse_server.url("/v1/within"))
        assert got["pieces"] == ["landed"] and got["url"] == sse_server.url("/v1/landing")
        with pytest.raises(ScriptError) as e:
            js_fetch(program, sse_server.url("/v1/x"))
        assert str(e.value) == "url not allowed on the configured scope: " + outside.url("/admin")
        assert len(sse_server.requests_to("/v1/x")) == 1
        assert outside.requests == []
    finally:
        outside.close()


def test_a_built_in_service_address_is_in_scope(launch, sse_server):
    program = launch(endpoints={"groqApi": sse_server.url("")})
    program.wait_for_page("translator")
    sse_server.route("/openai/v1/models", sse.body(b'{"data":[]}', headers=(("Content-Type", "application/json"),)))
    got = js_fetch(program, sse_server.url("/openai/v1/models"), {"method": "POST", "body": "{}"})
    assert got["status"] == 200 and got["pieces"] == ['{"data":[]}']
    (request,) = sse_server.requests_to("/openai/v1/models")
    assert request["method"] == "POST" and request["body"] == b"{}" and header(request, "content-type") == []


def test_parallel_requests_keep_reusing_their_connections(launch, sse_server):
    program = launch(endpoints={"groqApi": sse_server.url("")})
    program.wait_for_page("translator")
    sse_server.route("/openai/v1/models", sse.body(b"ok"))
    texts = program.js("translator", """
        const texts = [];
        for (let round = 0; round < 20; round++) {
          const answers = await Promise.all(Array.from({length: 10}, () =>
            window.__QUOLVA__.http.fetch(%s).then((res) => res.text())));
          texts.push(...answers);
        }
        return texts;
    """ % json.dumps(sse_server.url("/openai/v1/models")), timeout=60)
    assert texts == ["ok"] * 200
    conns = {r["conn"] for r in sse_server.requests_to("/openai/v1/models")}
    # Ten at a time: after the first round every request finds an idle connection.
    assert len(conns) <= 10


def test_unread_bodies_are_let_go_when_the_page_reloads(launch, sse_server):
    program = launch(endpoints={"groqApi": sse_server.url("")})
    program.wait_for_page("translator")
    path = "/openai/v1/models"
    # Far more than the client takes in at once, so an unread body holds its connection.
    sse_server.route(path, sse.body(b"x" * 4_000_000))
    statuses = program.js("translator", """
        window.__held = [];
        for (let n = 0; n < 60; n++) window.__held.push(await window.__QUOLVA__.http.fetch(%s));
        return window.__held.map((res) => res.status);
    """ % json.dumps(sse_server.url(path)), timeout=60)
    assert statuses == [200] * 60
    conns = {r["conn"] for r in sse_server.requests_to(path)}
    assert len(conns) == 60
    time.sleep(0.5)
    assert not any(sse_server.connections[c]["closed"].is_set() for c in conns)
    program.js("translator", "window.__before_reload = true; setTimeout(() => location.reload(), 50); return null;")
    deadline = time.time() + 30
    while time.time() < deadline:
        try:
            if program.js("translator", "return !window.__before_reload && !!window.__QUOLVA__", timeout=5):
                break
        except ScriptError:
            pass
        time.sleep(0.1)
    for c in conns:
        sse_server.wait_closed(c, timeout=5)


def test_an_abort_signal_cancels_with_request_cancelled(launch, sse_server):
    program = launch(endpoints={"groqApi": sse_server.url("")})
    program.wait_for_page("translator")
    sse_server.route("/stream", sse.endless(interval=0.1))
    got = program.js("translator", """
        const ctl = new AbortController();
        const res = await window.__QUOLVA__.http.fetch(%s, {signal: ctl.signal});
        const reader = res.body.getReader();
        await reader.read();
        ctl.abort();
        try { await reader.read(); return 'read on'; } catch (e) { return e.message; }
    """ % json.dumps(sse_server.url("/stream")), timeout=30)
    assert got == "Request cancelled"
    (request,) = sse_server.requests_to("/stream")
    sse_server.wait_closed(request["conn"], timeout=3)
