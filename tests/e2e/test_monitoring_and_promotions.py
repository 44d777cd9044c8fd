"""Statistics, error reports and promotions as the running program sends and
shows them, against loopback stand-ins: the usage collector, an error
collector, a web-analytics collector, a promotions feed whose items carry
every kind of unsafe markup, and a probe that no page may ever reach. With
"Disable collecting statistics" on, no page reports errors or page views,
while usage events still go out; turned off (the page loaded again), an error
thrown in the translator page reaches the error collector with its queries
and keys redacted. Promotions show their text and nothing of their scripts;
their links open a disclaimer, and only "Agree and continue" hands an http(s)
address to the user's browser. One program serves every case, in order."""
import json
import time
from types import SimpleNamespace
from urllib.parse import parse_qs, urlsplit

import pytest

from fetch_page import write_config
from support import sse_server as sse
from support.http_wire import header
from support.browser_home import browser_home
from support.collector import Collector
from support.program import Program, ScriptError
from support.sse_server import SseServer
from support.x11 import role_window, wait_until
from test_translator_layout import screen_point

CORS = (("Content-Type", "application/json"), ("Access-Control-Allow-Origin", "*"))
PROJECT = "4508213367440128"
ENVELOPE = f"/api/{PROJECT}/envelope/"
# A Gemini key travels in the address; a bearer token and a named key in the text.
SECRET_KEY = "AIzaSyD-0123456789abcdefghijklmnop"
SECRET_TOKEN = "sk-proj-zyxwvutsrqponm"


def error_message(marker):
    return (f"{marker} at https://generativelanguage.example/v1beta/models/m:streamGenerateContent"
            f"?alt=sse&key={SECRET_KEY} with Authorization: Bearer {SECRET_TOKEN}")


def unsafe_html(probe):
    return "".join([
        '<p>Try the <b>new</b> key <a href="https://promo.example.test/offer?ref=1">offer</a>.</p>',
        f"<script>fetch('{probe.url('/script')}')</script>",
        f'<img src="{probe.url("/img")}" onerror="fetch(\'{probe.url("/onerror")}\')">',
        f"<a id=\"js-link\" href=\"javascript:fetch('{probe.url('/javascript')}')\">js link</a>",
        f"<a id=\"data-link\" href=\"data:text/html,<script>fetch('{probe.url('/data')}')</script>\">data link</a>",
        f'<iframe src="{probe.url("/iframe")}"></iframe>',
        f'<div onmouseover="fetch(\'{probe.url("/hover")}\')">hover me</div>',
        f'<form action="{probe.url("/form")}"><input name="q"><button>send</button></form>',
    ])


def unsafe_markdown(probe):
    return (f"Get a key [here](https://keys.example.test/get) or [there](javascript:fetch('{probe.url('/md-js')}')). "
            f"<script>fetch('{probe.url('/md-script')}')</script>"
            f"<img src=\"{probe.url('/md-img')}\" onerror=\"fetch('{probe.url('/md-onerror')}')\">")


def content(fmt, en, **others):
    return {"format": fmt, "content": {"en": en, **others}, "fallback_language": "en"}


def feed(probe):
    return {
        "settings_header": [{
            "id": "header-html",
            "promotion": content("html", unsafe_html(probe)),
            # The text format shows markup as it stands.
            "disclaimer": content("text", f"<script>fetch('{probe.url('/disclaimer')}')</script> Read this first."),
            "can_never_display": True,
        }],
        "openai_api_key": [
            {"id": "key-markdown", "promotion": content("markdown", unsafe_markdown(probe)),
             "disclaimer": content("text", "Keys are sold by others.")},
            {"id": "key-ended", "ended_at": "2020-01-01T00:00:00Z", "promotion": content("text", "ended")},
        ],
    }


def recorder(path, data=b"{}"):
    server = SseServer()
    server.route(path, sse.body(data, headers=CORS))
    return server


@pytest.fixture(scope="module")
def app(desktop, tmp_path_factory):
    probe = SseServer()
    promotions = recorder("/promotions.json", json.dumps(feed(probe)).encode())
    errors = recorder(ENVELOPE)
    stats = recorder("/g/collect")
    # The OpenAI service's model list and the country trace, which the settings panel asks.
    service = SseServer()
    usage = Collector()
    home, opened = browser_home(tmp_path_factory.mktemp("monitoring"))
    config = {"provider": "OpenAI", "apiModel": "gpt-4o-mini", "apiKeys": "test-key",
              "languageDetectionEngine": "local", "disableCollectingStatistics": True}
    write_config(home, config)
    program = Program(desktop, home=home, endpoints={
        "analytics": usage.url, "updateManifest": "", "openaiApi": service.url(""), "openaiTrace": service.url(""),
        "promotions": promotions.url("/promotions.json"), "errorReporting": errors.url(f"/{PROJECT}"),
        "webAnalytics": stats.url("/g/collect")}).start()
    try:
        program.wait_for_page("translator")
        assert wait_until(lambda: program.js("translator", FOOTER_SHOWN), timeout=15)
        window = role_window(desktop, program.proc.pid, "translator")
        desktop.xdotool("windowsize", str(window), "900", "900")
        yield SimpleNamespace(program=program, window=window, home=home, config=config, opened=opened, probe=probe,
                              promotions=promotions, errors=errors, stats=stats, usage=usage)
    finally:
        program.stop()
        for server in (probe, service, promotions, errors, stats):
            server.close()
        usage.close()


FOOTER_SHOWN = "return !!document.querySelector('[data-testid=\"translator-settings\"]');"
DOT = "return document.querySelector('[data-testid=\"translator-settings\"] [data-promotion-dot]')?.dataset.promotionDot ?? null;"
THROW = "setTimeout(() => { throw new Error(%s); }, 0); return null;"


def events_named(app, name):
    return [e for e in app.usage.events() if e.get("name") == name]


def click(app, desktop, selector):
    """A real click of the pointer on the middle of the first element the selector finds."""
    desktop.xdotool("windowactivate", "--sync", str(app.window), check=False)
    desktop.xdotool("mousemove", *screen_point(app, desktop, selector))
    desktop.xdotool("click", "1")


def opened(app):
    return app.opened.read_text().splitlines() if app.opened.exists() else []


def reload_translator(app):
    app.program.js("translator", "window.__before_reload = true; setTimeout(() => location.reload(), 50); return null;")
    deadline = time.time() + 30
    while time.time() < deadline:
        try:
            if app.program.js("translator", "return !window.__before_reload && !!window.__QUOLVA__", timeout=5):
                break
        except ScriptError:
            pass
        time.sleep(0.1)
    app.program.wait_for_page("translator")
    assert wait_until(lambda: app.program.js("translator", FOOTER_SHOWN), timeout=15)


def test_with_statistics_off_no_page_reports_errors_or_views_yet_usage_events_go_out(app):
    program = app.program
    for label in ("history", "inline_lookup", "quick_translator"):
        program.invoke("translator", "__test_open_page_window", {"label": label})
        program.wait_for_page(label)
    app.usage.wait_for("screen_view")
    assert wait_until(lambda: any(e["properties"].get("name") == "History" for e in events_named(app, "screen_view")))
    program.js("translator", THROW % json.dumps(error_message("off-marker")))
    got = wait_until(lambda: [e for e in events_named(app, "js_error") if "off-marker" in e["properties"]["message"]])
    assert got, app.usage.names()
    # The usage event's message is redacted as well.
    message = got[0]["properties"]["message"]
    assert SECRET_KEY not in message and SECRET_TOKEN not in message and "[redacted]" in message, message
    # Monitoring would start 5 s after a page mounts.
    time.sleep(6)
    assert app.errors.requests == [] and app.stats.requests == []


def test_the_settings_button_shows_a_dot_while_promotions_wait(app):
    assert wait_until(lambda: app.program.js("translator", DOT), timeout=15) == "warning"
    asked = app.promotions.requests_to("/promotions.json")
    query = parse_qs(urlsplit(asked[0]["target"]).query)
    assert abs(int(query["ts"][0]) / 1000 - time.time()) < 120
    # The browser's cache is bypassed: it revalidates with the feed.
    assert header(asked[0]["headers"], "cache-control") in ("no-cache", "max-age=0")


PROMOTIONS = """
const form = document.querySelector('[data-translator-settings]');
const header = form?.querySelector('[data-header-promotion]');
const key = form?.querySelector('[data-api-key-promotion]');
if (!header || !key || !key.querySelector('a')) return null;
const both = [header, key];
return {
  header: header.dataset.headerPromotion, key: key.dataset.apiKeyPromotion,
  headerText: header.innerText, keyText: key.innerText,
  dangerous: both.flatMap((el) => [...el.querySelectorAll('script, iframe, form, input, button:not([class*=CloseButton]), object, embed, [onerror], [onmouseover], [onclick]')].map((e) => e.outerHTML)),
  hrefs: both.flatMap((el) => [...el.querySelectorAll('[data-promotion-body] a[href]')].map((a) => a.getAttribute('href'))),
};"""

DIALOG = "return document.querySelector('[data-disclaimer-dialog]')?.innerText ?? null;"


def dialog_text(app):
    """The disclaimer's text once the dialog has come to rest."""
    text = wait_until(lambda: app.program.js("translator", DIALOG), timeout=10)
    # The dialog slides in: a click goes where its buttons stand at rest.
    time.sleep(0.5)
    return text or ""


def test_promotions_show_their_text_run_nothing_and_open_links_through_the_disclaimer(app, desktop):
    program = app.program
    click(app, desktop, '[data-testid="translator-settings"]')
    got = wait_until(lambda: program.js("translator", PROMOTIONS), timeout=15)
    assert got, program.js("translator", "return document.body.innerText")
    assert got["header"] == "header-html" and got["key"] == "key-markdown"
    assert "Try the new key offer." in got["headerText"] and "hover me" in got["headerText"]
    assert "Get a key here or there." in got["keyText"]
    assert got["dangerous"] == []
    # Markdown shows raw markup as text, and an address in text becomes a link: a web address all the same.
    assert {"https://keys.example.test/get", "https://promo.example.test/offer?ref=1"} <= set(got["hrefs"])
    assert all(h.startswith(("https://", "http://")) for h in got["hrefs"]), got["hrefs"]
    wait_until(lambda: [e for e in events_named(app, "promotion_view") if e["properties"] == {"id": "key-markdown"}])

    # Script links lead nowhere and open no dialog.
    for selector in ("#js-link", "#data-link"):
        click(app, desktop, f"[data-header-promotion] {selector}")
    click(app, desktop, "[data-header-promotion] b")
    time.sleep(1)
    assert program.js("translator", DIALOG) is None

    click(app, desktop, '[data-header-promotion] a[href^="https://promo"]')
    text = dialog_text(app)
    assert "Read this first." in text and "<script>" in text, text
    assert wait_until(lambda: [e for e in events_named(app, "promotion_disclaimer_view")
                               if e["properties"] == {"id": "header-html"}])
    assert opened(app) == []
    click(app, desktop, "[data-disclaimer-agree]")
    assert wait_until(lambda: [e for e in events_named(app, "promotion_clicked") if e["properties"] == {"id": "header-html"}])
    assert wait_until(lambda: opened(app) == ["https://promo.example.test/offer?ref=1"], timeout=10), opened(app)
    click(app, desktop, "[data-disclaimer-disagree]")
    assert wait_until(lambda: program.js("translator", DIALOG) is None, timeout=5)

    click(app, desktop, '[data-api-key-promotion] a[href^="https://keys"]')
    assert "Keys are sold by others." in dialog_text(app)
    click(app, desktop, "[data-disclaimer-agree]")
    assert wait_until(lambda: [e for e in events_named(app, "promotion_clicked") if e["properties"] == {"id": "key-markdown"}])
    assert wait_until(lambda: opened(app)[-1:] == ["https://keys.example.test/get"], timeout=10), opened(app)
    click(app, desktop, "[data-disclaimer-disagree]")

    time.sleep(1.5)
    assert app.probe.requests == [], [r["path"] for r in app.probe.requests]
    assert all(a.startswith("https://") for a in opened(app)), opened(app)


def test_once_shown_the_promotions_keep_the_dot_away(app, desktop):
    click(app, desktop, '[data-testid="translator-settings"]')
    assert wait_until(lambda: not app.program.js("translator", "return !!document.querySelector('[data-translator-settings]')"))
    time.sleep(0.5)
    assert app.program.js("translator", DOT) is None


def test_with_statistics_on_a_thrown_error_reaches_the_error_collector_redacted(app):
    write_config(app.home, {**app.config, "disableCollectingStatistics": False})
    reload_translator(app)
    view = app.stats.wait_for_requests("/g/collect", timeout=15)[0]
    query = parse_qs(urlsplit(view["target"]).query)
    assert query["tid"] == ["G-7QK2M9XW4R"] and query["en"] == ["page_view"] and query["dt"] == ["translator"]
    assert "?" not in query["dl"][0]
    app.program.js("translator", THROW % json.dumps(error_message("on-marker")))
    deadline = time.time() + 20
    reports = []
    while time.time() < deadline and not reports:
        reports = [r for r in app.errors.requests_to(ENVELOPE) if b"on-marker" in r["body"]]
        time.sleep(0.1)
    assert reports, [r["body"][:200] for r in app.errors.requests]
    body = reports[0]["body"].decode()
    assert SECRET_KEY not in body and SECRET_TOKEN not in body, body
    assert "on-marker at https://generativelanguage.example/v1beta/models/m:streamGenerateContent?[redacted]" in body
    # The report names the project's public key, never a request of the page.
    assert parse_qs(urlsplit(reports[0]["target"]).query)["sentry_key"] == ["3f9c2a7be41d4c06a8e5b1d27c904f6e"]
