"""The client behind streamed requests, seen from the far side: what goes on
the wire, the configured proxy with Basic credentials (plain and TLS, absolute
form and CONNECT), the no-proxy list, the environment's proxy, connection
reuse, the cache of clients, redirects and the secrecy of messages."""
import base64
import json

import pytest

from fetch_page import kinds, proxy_setting, stream, text, write_config
from support import sse_server as sse
from support.proxy_server import ProxyServer
from support.sse_server import SseServer

AUTH = "Basic " + base64.b64encode(b"proxy-user:proxy-pass").decode()


def header(request, name):
    return [v for n, v in request["headers"] if n.lower() == name]


def settings(program, config):
    """Saves config.json and makes the program read it again."""
    write_config(program.home, config)
    program.invoke("translator", "clear_config_cache")


@pytest.fixture
def tls_server(test_ca):
    s = SseServer(tls_context=test_ca.server_context())
    yield s
    s.close()


@pytest.fixture
def tls_proxy(test_ca):
    p = ProxyServer(tls_context=test_ca.server_context())
    yield p
    p.close()


@pytest.fixture
def trusting(launch, test_ca):
    """A program that trusts the test authority as a system certificate."""
    def start(config=None, env=None):
        p = launch(env={"SSL_CERT_FILE": str(test_ca.ca_file), **(env or {})})
        if config is not None:
            write_config(p.home, config)
        p.wait_for_page("translator")
        if config is not None:
            p.invoke("translator", "clear_config_cache")
        return p
    return start


def test_the_wire_carries_only_what_the_page_sent(trusting, tls_server):
    program = trusting()
    tls_server.route("/v1/chat/completions", sse.sse([b"data: x\n\n"]))
    big = "x" * 200_000
    log = stream(program, tls_server.url("/v1/chat/completions"), {"headers": {"Authorization": "Bearer k"}, "body": big})
    assert log[-1]["value"] == "" and text(log) == "data: x\n\n"
    (request,) = tls_server.requests_to("/v1/chat/completions")
    assert request["alpn"] is None
    assert request["method"] == "POST" and request["body"] == big.encode()
    for absent in ("expect", "content-type", "user-agent", "accept-encoding", "cookie"):
        assert header(request, absent) == [], absent
    assert header(request, "accept") == ["*/*"]
    assert request["raw"].startswith(b"POST /v1/chat/completions HTTP/1.1\r\n")


def test_the_pages_accept_replaces_the_default(program, sse_server):
    sse_server.route("/a", sse.body(b"ok"))
    stream(program, sse_server.url("/a"), {"method": "GET", "headers": {"accept": "text/event-stream"}})
    (request,) = sse_server.requests_to("/a")
    assert header(request, "accept") == ["text/event-stream"] and request["body"] == b""


def test_two_sequential_requests_share_one_connection(program, sse_server):
    sse_server.route("/s", sse.sse([b"data: 1\n\n"]))
    for _ in range(2):
        assert stream(program, sse_server.url("/s"))[-1]["value"] == ""
    first, second = sse_server.requests_to("/s")
    assert first["conn"] == second["conn"]


def test_an_http_proxy_gets_absolute_form_requests_with_credentials(launch, sse_server, proxy_server):
    program = launch()
    write_config(program.home, {"proxy": proxy_setting(proxy_server.port)})
    program.wait_for_page("translator")
    sse_server.route("/via", sse.sse([b"data: proxied\n\n"]))
    log = stream(program, sse_server.url("/via?key=1"), {"headers": {"Authorization": "Bearer page-key"}})
    assert text(log) == "data: proxied\n\n"
    (seen,) = proxy_server.to_loopback()
    assert seen["method"] == "POST" and seen["target"] == sse_server.url("/via?key=1")
    assert header(seen, "proxy-authorization") == [AUTH]
    assert sse_server.requests_to("/via")[0]["target"] == sse_server.url("/via?key=1")


def test_https_through_an_http_proxy_uses_connect_without_the_pages_authorization(trusting, tls_server, proxy_server):
    program = trusting({"proxy": proxy_setting(proxy_server.port)})
    tls_server.route("/t", sse.sse([b"data: tunnel\n\n"]))
    log = stream(program, tls_server.url("/t"), {"headers": {"Authorization": "Bearer page-key"}})
    assert text(log) == "data: tunnel\n\n"
    (seen,) = proxy_server.to_loopback()
    assert seen["method"] == "CONNECT" and seen["target"] == f"127.0.0.1:{tls_server.port}"
    assert header(seen, "proxy-authorization") == [AUTH]
    assert header(seen, "authorization") == []
    (request,) = tls_server.requests_to("/t")
    assert header(request, "authorization") == ["Bearer page-key"] and request["alpn"] is None


@pytest.mark.parametrize("target", ["http", "https"])
def test_an_https_proxy_is_reached_over_tls(trusting, tls_proxy, sse_server, tls_server, target):
    program = trusting({"proxy": proxy_setting(tls_proxy.port, protocol="HTTPS")})
    server = sse_server if target == "http" else tls_server
    server.route("/p", sse.sse([b"data: ok\n\n"]))
    assert text(stream(program, server.url("/p"))) == "data: ok\n\n"
    (seen,) = tls_proxy.to_loopback()
    assert seen["tls"] and seen["alpn"] is None
    assert seen["method"] == ("POST" if target == "http" else "CONNECT")
    assert header(seen, "proxy-authorization") == [AUTH]


def test_wrong_proxy_credentials_fail_the_call_without_printing_them(launch, sse_server, proxy_server):
    program = launch()
    write_config(program.home, {"proxy": proxy_setting(proxy_server.port, password="Wr0ng-Secret")})
    program.wait_for_page("translator")
    log = stream(program, sse_server.url("/x?key=QuerySecret"))
    assert kinds(log) in (["error"], ["status", "chunk", "answer"])
    everything = json.dumps(log) + program.stdout() + program.stderr()
    assert "Wr0ng-Secret" not in everything and "QuerySecret" not in everything
    assert sse_server.requests_to("/x") == []


@pytest.fixture
def v6_server():
    s = SseServer(host="::1")
    yield s
    s.close()


NO_PROXY_CASES = [
    # (noProxy, host in the address, goes direct)
    ("*", "localhost", True),
    ("*", "127.0.0.1", False),
    ("127.0.0.0/8", "127.0.0.1", True),
    ("10.0.0.0/8", "127.0.0.1", False),
    (".localhost", "localhost", True),
    ("localhost", "127.0.0.1", False),
    ("127.0.0.1, ::1", "[::1]", True),
    ("127.0.0.1", "[::1]", False),
]


def test_the_no_proxy_list_decides_per_host(launch, sse_server, v6_server, proxy_server):
    program = launch()
    program.wait_for_page("translator")
    for n, (no_proxy, host, direct) in enumerate(NO_PROXY_CASES):
        settings(program, {"proxy": proxy_setting(proxy_server.port, no_proxy=no_proxy)})
        server = v6_server if host == "[::1]" else sse_server
        path = f"/np{n}"
        server.route(path, sse.sse([b"data: np\n\n"]))
        before = len(proxy_server.to_loopback())
        log = stream(program, server.url(path, host=host))
        assert text(log) == "data: np\n\n", (no_proxy, host, log)
        through_proxy = len(proxy_server.to_loopback()) > before
        assert through_proxy != direct, (no_proxy, host)
        assert len(server.requests_to(path)) == 1


def test_the_environment_proxy_applies_only_without_a_configured_one(launch, sse_server, proxy_server):
    env_proxy = ProxyServer()
    try:
        program = launch(env={"http_proxy": f"http://proxy-user:proxy-pass@127.0.0.1:{env_proxy.port}",
                              "NO_PROXY": "localhost"})
        program.wait_for_page("translator")
        sse_server.route("/e", sse.sse([b"data: e\n\n"]))
        # (The analytics sender, which is not under test here, may use the proxy too.)
        ours = lambda proxy: [r for r in proxy.logged() if "/e" in r["target"]]
        assert text(stream(program, sse_server.url("/e"))) == "data: e\n\n"
        assert [r["method"] for r in ours(env_proxy)] == ["POST"]
        assert header(ours(env_proxy)[0], "proxy-authorization") == [AUTH]
        assert text(stream(program, sse_server.url("/e", host="localhost"))) == "data: e\n\n"
        assert len(ours(env_proxy)) == 1

        settings(program, {"proxy": proxy_setting(proxy_server.port)})
        assert text(stream(program, sse_server.url("/e"))) == "data: e\n\n"
        assert len(ours(env_proxy)) == 1 and len(ours(proxy_server)) == 1
    finally:
        env_proxy.close()


def test_a_fifth_setting_empties_the_cache_of_clients(launch, sse_server, proxy_server):
    program = launch()
    program.wait_for_page("translator")
    sse_server.route("/c", sse.sse([b"data: c\n\n"]))
    # Five distinct settings; every request bypasses the proxy, so each client
    # keeps its own idle connection to the service.
    keys = [None] + [proxy_setting(proxy_server.port, no_proxy=f"127.0.0.1, host{n}") for n in range(4)]
    for n, setting in enumerate(keys):
        settings(program, {"proxy": setting} if setting else {})
        assert text(stream(program, sse_server.url("/c"))) == "data: c\n\n"
        conns = [r["conn"] for r in sse_server.requests_to("/c")]
        assert len(set(conns)) == n + 1
        if n == 3:
            # Four clients in the cache: their connections are all still open.
            assert not any(sse_server.connections[c]["closed"].is_set() for c in conns)
    first_four = sorted(set(conns))[:4]
    for c in first_four:
        sse_server.wait_closed(c, timeout=5)
    assert not sse_server.connections[conns[-1]]["closed"].is_set()
    assert proxy_server.logged() == []


def test_redirects_follow_with_credentials_only_within_the_origin(program, sse_server):
    other = sse_server.url("/landing", host="localhost")
    sse_server.route("/same", sse.redirect("/landing", status=307))
    sse_server.route("/cross", sse.redirect(other, status=307))
    sse_server.route("/see-other", sse.redirect("/landing", status=303))
    sse_server.route("/landing", sse.sse([b"data: landed\n\n"]))
    secret = {"Authorization": "Bearer k", "x-api-key": "ak", "Cookie": "c=1", "X-Other": "kept"}
    for path in ("/same", "/cross", "/see-other"):
        log = stream(program, sse_server.url(path), {"headers": secret, "body": "{}"})
        assert text(log) == "data: landed\n\n", log
    same, cross, see_other = sse_server.requests_to("/landing")
    assert same["method"] == "POST" and same["body"] == b"{}" and header(same, "authorization") == ["Bearer k"]
    assert cross["method"] == "POST" and header(cross, "x-other") == ["kept"]
    for gone in ("authorization", "x-api-key", "cookie"):
        assert header(cross, gone) == [], gone
    assert see_other["method"] == "GET" and see_other["body"] == b""


def test_more_than_ten_redirects_fail_the_call(program, sse_server):
    for n in range(12):
        sse_server.route(f"/r{n}", sse.redirect(f"/r{n + 1}"))
    sse_server.route("/r12", sse.body(b"end"))
    log = stream(program, sse_server.url("/r0"), {"method": "GET"})
    assert kinds(log) == ["error"] and log[0]["value"].startswith("failed to call API: too many redirects")
    assert len(sse_server.requests_to("/r10")) == 1 and sse_server.requests_to("/r11") == []


def test_failure_messages_leave_the_query_out(program):
    log = stream(program, "http://127.0.0.1:9/v1?key=TopSecret")
    assert kinds(log) == ["error"] and log[0]["value"].startswith("failed to call API: ")
    assert "TopSecret" not in log[0]["value"] and "http://127.0.0.1:9/v1" in log[0]["value"]
