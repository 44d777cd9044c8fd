"""The settings form as the user meets it in the translator window's
settings panel: required fields stop a save and leave config.json alone, the OpenAI
path follows the model picked from a list served by a loopback server, a
failing list leaves the typed model, the proxy test reads the geo-IP
document through a loopback proxy, a
recorded chord is written in its text form and bound after Save, the
autostart entry follows "Run at startup", and a failed write ends the busy
state with its error. One program serves the module; the settings window
hosts the same form."""
import json
import os
import shlex

import pytest

from support.program import EXECUTABLE, IDENTIFIER, Program
from support.proxy_server import ProxyServer
from support.sse_server import SseServer, body
from support.x11 import geometry, role_window, wait_until
from test_frontend_settings import config_path, write_config

GEO_IP = json.dumps({"ip": "203.0.113.7", "country": "Germany", "country_code": "DE", "city": "Berlin",
                     "asn_organization": "Example Net"}).encode()
MODELS = json.dumps({"data": [{"id": "gpt-3.5-turbo"}, {"id": "gpt-5-mini"}]}).encode()

# Empties the field as a user clearing it would, so that every option shows, then picks one.
CLICK_OPTION = """
const input = document.querySelector('[data-translator-settings] %s');
if (!input.readOnly) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '');
  input.dispatchEvent(new Event('input', {bubbles: true}));
}
input.click();
for (let i = 0; i < 50; i++) {
  const option = [...document.querySelectorAll('[role=option]')].find((o) => o.textContent.trim() === %s);
  if (option) { option.click(); return true; }
  await new Promise((r) => setTimeout(r, 100));
}
return false;
"""

FIELD = "return document.querySelector('[data-translator-settings] [data-field=\"%s\"]')?.value ?? null"
CLICK = "document.querySelector('[data-translator-settings] %s').click(); return null"
TEXTS = "return document.querySelector('[data-translator-settings]')?.innerText ?? ''"
CHECKED = "return document.querySelector('[data-translator-settings] [data-field=\"%s\"]').checked"
TOASTS = "return [...document.querySelectorAll('[data-sonner-toast][data-type=error]')].map((t) => t.innerText.trim())"
TYPE = """
const input = document.querySelector('[data-translator-settings] [data-field="%s"]');
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, %s);
input.dispatchEvent(new Event('input', {bubbles: true}));
return null;
"""
PROXY_RESULT = "return document.querySelector('[data-translator-settings] [data-proxy-result]')?.innerText ?? null"
TAB = "[...document.querySelectorAll('[data-translator-settings] [role=tab]')].find((t) => t.textContent === '%s').click(); return null"
SAVE_BUSY = "return document.querySelector('[data-translator-settings] [data-settings-save]').hasAttribute('data-loading')"


@pytest.fixture(scope="module")
def models():
    server = SseServer()
    server.route("/v1/models", body(MODELS, headers=(("Content-Type", "application/json"),)))
    server.route("/json", body(GEO_IP, headers=(("Content-Type", "application/json"),)))
    server.route("/v1beta/models", body(b'{"error": {"message": "quota gone"}}', status=429, reason="Too Many Requests",
                                        headers=(("Content-Type", "application/json"),)))
    yield server
    server.close()


@pytest.fixture(scope="module")
def proxy():
    server = ProxyServer()
    yield server
    server.close()


@pytest.fixture(scope="module")
def program(desktop, models, proxy, module_collector, tmp_path_factory):
    home = tmp_path_factory.mktemp("settings-form-home", numbered=True)
    write_config(home, {
        "provider": "Claude", "claudeAPIKey": "", "apiKeys": "sk-test", "apiURL": models.url("/").rstrip("/"),
        "apiModel": "gpt-4", "apiURLPath": "/v1/chat/completions", "hotkey": "ctrl+alt+h",
        "proxy": {"enabled": False, "protocol": "HTTP", "server": "127.0.0.1", "port": str(proxy.port),
                  "basicAuth": {"username": "proxy-user", "password": "proxy-pass"}},
        "geminiAPIKey": "g-key", "geminiAPIURL": models.url("/").rstrip("/"), "geminiAPIModel": "my-typed-model",
    })
    p = Program(desktop, home=home, endpoints={"analytics": module_collector.url, "updateManifest": "",
                                               "geoIp": models.url("/json")}).start()
    p.wait_for_page("translator")
    p.js("translator", "document.querySelector('[data-testid=translator-settings]').click(); return null")
    assert wait_until(lambda: p.js("translator", "return !!document.querySelector('[data-translator-settings] [data-settings-save]')"))
    yield p
    p.stop()


def config(program):
    return json.loads(config_path(program.home).read_text())


def click_option(program, field, label):
    assert program.js("translator", CLICK_OPTION % (f'[data-field="{field}"]', json.dumps(label)))


def save(program):
    """Presses Save once the button is free again, as a user waits for its spinner to end."""
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))
    program.js("translator", CLICK % "[data-settings-save]")


def viewable(program, label):
    return geometry(program.desktop, role_window(program.desktop, program.proc.pid, label))["viewable"]


def test_a_missing_key_of_the_chosen_provider_stops_the_save_and_leaves_the_file(program):
    before = config_path(program.home).read_bytes()
    save(program)
    assert wait_until(lambda: "Claude API Key is required" in program.js("translator", TEXTS))
    assert config_path(program.home).read_bytes() == before


def test_the_openai_path_follows_the_model_picked_from_the_served_list_and_openai_saves(program, models):
    click_option(program, "provider", "OpenAI")
    models.wait_for_requests("/v1/models")
    click_option(program, "apiModel", "gpt-5-mini")
    assert wait_until(lambda: program.js("translator", FIELD % "apiURLPath") == "/v1/responses")
    click_option(program, "apiModel", "gpt-3.5-turbo")
    assert wait_until(lambda: program.js("translator", FIELD % "apiURLPath") == "/v1/chat/completions")
    click_option(program, "apiModel", "gpt-5-mini")
    save(program)
    assert wait_until(lambda: config(program).get("apiURLPath") == "/v1/responses")
    saved = config(program)
    assert (saved["provider"], saved["apiModel"], saved["claudeAPIKey"]) == ("OpenAI", "gpt-5-mini", "")


def test_run_at_startup_writes_the_autostart_entry_on_save_and_removes_it(program):
    entry = program.home / ".config" / "autostart" / f"{IDENTIFIER}.desktop"
    program.js("translator", TAB % "General")
    program.js("translator", CLICK % '[data-field="runAtStartup"]')
    assert not entry.exists()
    save(program)
    assert wait_until(entry.exists)
    exec_line = next(line[len("Exec="):] for line in entry.read_text().splitlines() if line.startswith("Exec="))
    assert shlex.split(exec_line) == [os.path.realpath(EXECUTABLE), "--silently"]
    assert wait_until(lambda: config(program).get("runAtStartup") is True)
    assert program.js("translator", CHECKED % "runAtStartup") is True
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))

    program.js("translator", CLICK % '[data-field="runAtStartup"]')
    assert wait_until(lambda: program.js("translator", CHECKED % "runAtStartup") is False)
    save(program)
    assert wait_until(lambda: not entry.exists())
    assert wait_until(lambda: config(program).get("runAtStartup") is False)


def test_a_failed_write_shows_its_error_and_frees_the_button(program):
    # The tests run as root, whom file modes do not stop: a directory in the
    # place of the temporary file makes the write fail for anyone.
    blocker = config_path(program.home).parent / "config.json.tmp"
    before = config_path(program.home).read_bytes()
    program.js("translator", TAB % "Proxy")
    click_option(program, "proxy.protocol", "HTTPS")
    blocker.mkdir()
    try:
        save(program)
        assert wait_until(lambda: program.js("translator", TOASTS))
        assert "config.json.tmp: Is a directory" in program.js("translator", TOASTS)[0]
        assert wait_until(lambda: not program.js("translator", SAVE_BUSY))
        assert config_path(program.home).read_bytes() == before
    finally:
        blocker.rmdir()
    save(program)
    assert wait_until(lambda: config(program)["proxy"]["protocol"] == "HTTPS")


def test_the_settings_window_hosts_the_same_form(program):
    program.invoke("translator", "__test_open_page_window", {"label": "settings"})
    program.wait_for_page("settings")
    assert wait_until(lambda: program.js("settings", "return document.querySelector("
                                                    "'main[data-page=settings] [data-settings-form] [data-settings-save]') !== null"))


def test_a_failing_model_list_shows_its_error_and_keeps_the_typed_model(program, models):
    program.js("translator", TAB % "General")
    click_option(program, "provider", "Gemini")
    assert models.wait_for_requests("/v1beta/models")[0]["target"].count("key=g-key") == 1
    error = "return document.querySelector('[data-translator-settings] [data-model-error]')?.innerText ?? null"
    assert wait_until(lambda: program.js("translator", error) == "quota gone")
    assert program.js("translator", FIELD % "geminiAPIModel") == "my-typed-model"


def test_the_proxy_test_reads_the_geo_ip_through_the_proxy_and_reports_a_wrong_one_without_its_password(program, models, proxy):
    program.js("translator", TAB % "Proxy")
    click_option(program, "proxy.protocol", "HTTP")

    def run_test():
        program.js("translator", "return (() => { document.querySelector("
                                 "'[data-translator-settings] [data-proxy-test] button').click(); return null; })()")
        assert wait_until(lambda: program.js("translator", PROXY_RESULT) is not None)
        return program.js("translator", PROXY_RESULT)

    shown = run_test()
    assert "Your proxy is working fine" in shown and "IP: 203.0.113.7" in shown
    assert "\U0001F1E9\U0001F1EA Germany Berlin Example Net" in shown
    assert [r for r in proxy.to_loopback() if r["target"].endswith("/json")]

    program.js("translator", TYPE % ("proxy.port", json.dumps("1")))
    program.js("translator", TYPE % ("proxy.basicAuth.username", json.dumps("proxy-user")))
    shown = run_test()
    assert "Your proxy is not working" in shown
    assert "proxy-pass" not in shown and "proxy-user" not in shown

    through_proxy = len(proxy.logged())
    direct = len(models.requests_to("/json"))
    program.js("translator", TYPE % ("proxy.server", json.dumps("")))
    assert wait_until(lambda: "Your proxy is working fine" in run_test())
    assert len(proxy.logged()) == through_proxy and len(models.requests_to("/json")) == direct + 1


def test_choosing_a_language_switches_the_interface_before_any_save(program):
    program.js("translator", TAB % "General")
    before = config_path(program.home).read_bytes()
    tabs = "return [...document.querySelectorAll('[data-translator-settings] [role=tab]')].map((t) => t.textContent)"
    click_option(program, "i18n", "日本語")
    assert wait_until(lambda: "一般" in program.js("translator", tabs))
    assert "ショートカット" in program.js("translator", tabs)
    assert config_path(program.home).read_bytes() == before
    click_option(program, "i18n", "English")
    assert wait_until(lambda: "General" in program.js("translator", tabs))


def test_a_recorded_chord_is_written_as_text_and_bound_after_save_in_place_of_the_old(program, desktop):
    program.wait_for_hotkey("ctrl+alt+h")
    program.js("translator", TAB % "Shortcuts")
    desktop.xdotool("windowactivate", "--sync", str(role_window(desktop, program.proc.pid, "translator")))
    program.js("translator", CLICK % '[data-hotkey-recorder="hotkey"]')
    desktop.xdotool("key", "ctrl+shift+k")
    program.js("translator", CLICK % '[data-hotkey-recorder="hotkey"]')
    save(program)
    assert wait_until(lambda: config(program).get("hotkey") == "ctrl+shift+k")
    program.wait_for_hotkey("ctrl+shift+k")

    program.invoke("translator", "hide_translator_window")
    assert wait_until(lambda: not viewable(program, "translator"))
    desktop.xdotool("key", "ctrl+alt+h")
    assert not wait_until(lambda: viewable(program, "translator"), timeout=1.5)
    desktop.xdotool("key", "ctrl+shift+k")
    assert wait_until(lambda: viewable(program, "translator"))
