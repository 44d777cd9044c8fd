"""The settings form as the user meets it in the translator window's
settings panel: required fields stop a save and leave config.json alone, the OpenAI
path follows the model picked from a list served by a loopback server, a
failing list leaves the typed model, the proxy test reads the geo-IP
document through a loopback proxy, a
recorded chord is written in its text form and bound after Save, the
autostart entry follows "Run at startup" (also when toggled while Save
runs), and a failed write ends the busy state with its error. The per-action
block writes the action's model to the database, a voice preview downloads
its model from a loopback mirror with the progress in a toast, the donation
button is counted and shows both codes, and a Save in the settings window
reaches the translator when it regains focus. One program serves the module;
the settings window hosts the same form. A last test opens the settings
window from the tray on a screen 768 pixels high."""
import json
import os
import shlex

import pytest

from support.browser_home import browser_home
from support.desktop import Desktop
from support.model_mirror import EN, ModelMirrors
from support.program import EXECUTABLE, IDENTIFIER, Program
from support.proxy_server import ProxyServer
from support.sse_server import SseServer, body
from support.tray_host import TrayHost, TrayMenu
from support.x11 import frame_extents, geometry, role_window, wait_until
from test_frontend_settings import config_path, write_config

GEO_IP = json.dumps({"ip": "203.0.113.7", "country": "Germany", "country_code": "DE", "city": "Berlin",
                     "asn_organization": "Example Net"}).encode()
KEY_PAGE = "https://keys.example.test/gemini"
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
  // The field's own list once it is open: several fields offer the same options.
  const list = document.getElementById(input.getAttribute('aria-controls'));
  const option = [...(list?.querySelectorAll('[role=option]') ?? [])].find((o) => o.textContent.trim() === %s);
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
def mirrors(test_ca, model_archives):
    """The speech-model mirrors; the English model comes slowly enough for its progress to show."""
    m = ModelMirrors(test_ca)
    m.serve(0, EN, model_archives[EN], pieces=20, delay=0.1)
    yield m
    m.close()


@pytest.fixture(scope="module")
def program(desktop, models, proxy, mirrors, test_ca, module_collector, tmp_path_factory):
    home, opened = browser_home(tmp_path_factory.mktemp("settings-form", numbered=True))
    write_config(home, {
        "provider": "Claude", "claudeAPIKey": "", "apiKeys": "sk-test", "apiURL": models.url("/").rstrip("/"),
        "apiModel": "gpt-4", "apiURLPath": "/v1/chat/completions", "hotkey": "ctrl+alt+h",
        "proxy": {"enabled": False, "protocol": "HTTP", "server": "127.0.0.1", "port": str(proxy.port),
                  "basicAuth": {"username": "proxy-user", "password": "proxy-pass"}},
        "geminiAPIKey": "g-key", "geminiAPIURL": models.url("/").rstrip("/"), "geminiAPIModel": "my-typed-model",
    })
    p = Program(desktop, home=home, env={"SSL_CERT_FILE": str(test_ca.ca_file)},
                endpoints={"analytics": module_collector.url, "updateManifest": "", "geoIp": models.url("/json"),
                           "keyPageGemini": KEY_PAGE, **mirrors.endpoints()}).start()
    p.opened = opened
    p.wait_for_page("translator")
    open_panel(p)
    yield p
    p.stop()


def open_panel(program):
    """Opens the translator view's settings panel unless it is open; showing the window again may close it."""
    button = "return document.querySelector('[data-testid=translator-settings]')?.innerText ?? ''"
    assert wait_until(lambda: program.js("translator", button))
    if "Go back" not in program.js("translator", button):
        program.js("translator", "document.querySelector('[data-testid=translator-settings]').click(); return null")
    shown = "return !!document.querySelector('[data-translator-settings] [data-settings-save]')"
    assert wait_until(lambda: program.js("translator", shown))


def config(program):
    return json.loads(config_path(program.home).read_text())


def click_option(program, field, label):
    assert program.js("translator", CLICK_OPTION % (f'[data-field="{field}"]', json.dumps(label)))


SAVE_BOX = """
const save = document.querySelector('[data-settings-form] [data-settings-save]');
if (!save) return null;
const r = save.getBoundingClientRect();
const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
return {bottom: r.bottom, innerHeight: window.innerHeight, reachable: save.contains(hit)};
"""


def save(program):
    """Presses Save once the button is free again, as a user waits for its spinner to end; the
    pointer must reach it there, not the translator's footer."""
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))
    assert program.js("translator", SAVE_BOX)["reachable"]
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
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))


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


def test_the_key_link_opens_the_page_the_endpoints_name_and_the_provider_shows_its_icon(program, desktop):
    program.js("translator", TAB % "General")
    click_option(program, "provider", "Gemini")
    assert program.js("translator", "return !!document.querySelector("
                                    "'[data-translator-settings] [data-provider-icon=\"Gemini\"]')")
    translator = role_window(desktop, program.proc.pid, "translator")
    desktop.xdotool("windowactivate", "--sync", str(translator))
    rect = program.js("translator", """
const link = document.querySelector('[data-translator-settings] [data-caption-link="keyPageGemini"]');
link.scrollIntoView({block: 'center'});
const r = link.getBoundingClientRect();
return {x: r.left + r.width / 2, y: r.top + r.height / 2, text: link.textContent};""")
    assert rect["text"] == "Google AI Studio"
    g = geometry(desktop, translator)
    desktop.xdotool("mousemove", str(round(g["x"] + rect["x"])), str(round(g["y"] + rect["y"])))
    desktop.xdotool("click", "1")
    assert wait_until(lambda: program.opened.exists() and program.opened.read_text().splitlines())
    assert program.opened.read_text().splitlines() == [KEY_PAGE]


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


def test_run_at_startup_toggled_while_save_runs_stays_as_toggled(program):
    open_panel(program)
    program.js("translator", TAB % "General")
    click_option(program, "provider", "OpenAI")
    before = program.js("translator", CHECKED % "runAtStartup")
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))
    # The toggle lands while the spinner shows, between Save's reads and writes.
    assert program.js("translator", """
const save = document.querySelector('[data-translator-settings] [data-settings-save]');
save.click();
for (let i = 0; i < 200 && !save.hasAttribute('data-loading'); i++) await new Promise((r) => setTimeout(r, 5));
if (!save.hasAttribute('data-loading')) return false;
document.querySelector('[data-translator-settings] [data-field="runAtStartup"]').click();
return true;
""")
    assert wait_until(lambda: not program.js("translator", SAVE_BUSY))
    assert wait_until(lambda: config(program).get("runAtStartup") is (not before))
    # Nothing that follows the save puts the old state back.
    assert not wait_until(lambda: program.js("translator", CHECKED % "runAtStartup") is before, timeout=2)
    assert config(program).get("runAtStartup") is (not before)
    program.js("translator", CLICK % '[data-field="runAtStartup"]')
    save(program)
    assert wait_until(lambda: config(program).get("runAtStartup") is before)


ACTION = """
const db = await new Promise((ok, no) => { const r = indexedDB.open('velmora'); r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
const all = await new Promise((ok) => { const q = db.transaction('action').objectStore('action').getAll(); q.onsuccess = () => ok(q.result); });
db.close();
const a = all.find((x) => x.mode === 'translate');
return Object.fromEntries(['provider', 'apiModel', 'thinking', 'thinkingLevel'].filter((k) => k in a).map((k) => [k, a[k]]));
"""


def test_the_per_action_model_is_written_to_the_action_and_removed_again(program, models):
    program.js("translator", TAB % "General")
    assert wait_until(lambda: program.js("translator", FIELD % "actionModel.action") == "Translate")
    assert "Using global settings" in program.js("translator", TEXTS)
    listed = len(models.requests_to("/v1/models"))
    program.js("translator", CLICK % '[data-field="actionModel.custom"]')
    click_option(program, "actionModel.provider", "OpenAI")
    assert wait_until(lambda: len(models.requests_to("/v1/models")) > listed)
    assert "Bearer sk-test" in json.dumps(models.requests_to("/v1/models")[-1]["headers"])
    # With no model of its own the action takes the first one listed, as soon as the list is in.
    assert wait_until(lambda: program.js("translator", ACTION).get("apiModel") == "gpt-3.5-turbo")
    click_option(program, "actionModel.model", "gpt-5-mini")
    assert wait_until(lambda: program.js("translator", ACTION) ==
                      {"provider": "OpenAI", "apiModel": "gpt-5-mini", "thinking": False, "thinkingLevel": "medium"})

    click_option(program, "actionModel.provider", "Claude")
    program.js("translator", CLICK % '[data-field="actionModel.thinking"]')
    # The new provider's list chooses its first model on its own.
    assert wait_until(lambda: {k: v for k, v in program.js("translator", ACTION).items() if k != "apiModel"} ==
                      {"provider": "Claude", "thinking": True, "thinkingLevel": "medium"})
    click_option(program, "actionModel.thinkingLevel", "High")
    assert wait_until(lambda: program.js("translator", ACTION).get("thinkingLevel") == "high")

    program.js("translator", CLICK % '[data-field="actionModel.custom"]')
    assert wait_until(lambda: program.js("translator", ACTION) == {})
    assert wait_until(lambda: "Using global settings" in program.js("translator", TEXTS))


TOAST_TEXTS = "return [...document.querySelectorAll('[data-sonner-toast]')].map((t) => t.innerText.trim())"


def test_a_voice_preview_downloads_the_model_with_its_progress_in_a_toast(program, mirrors):
    program.js("translator", TAB % "TTS")
    program.js("translator", CLICK % "[data-speech-add]")
    click_option(program, "tts.addLanguage", "English")
    assert wait_until(lambda: program.js("translator", "return !!document.querySelector("
                                                       "'[data-translator-settings] [data-voice-select=\"en\"]')"))
    # The dropdown of voices, whose play button tries a voice without choosing it.
    assert program.js("translator", """
document.querySelector('[data-translator-settings] [data-voice-select="en"]').click();
for (let i = 0; i < 50; i++) {
  const play = document.querySelector('[data-voice-preview="Kokoro English"] button');
  if (play) { play.click(); return true; }
  await new Promise((r) => setTimeout(r, 100));
}
return false;
""")
    downloading = "return document.querySelector('[data-speech-download=en]')?.innerText ?? null"
    assert wait_until(lambda: "Downloading Kokoro English voice" in (program.js("translator", downloading) or ""))
    shown = program.js("translator", downloading)
    assert "%" in shown and "/s" in shown
    assert wait_until(lambda: "Kokoro English voice is ready" in program.js("translator", TOAST_TEXTS), timeout=30)
    assert any(r["target"].endswith(EN) for r in mirrors.requests(0))
    assert program.js("translator", FIELD % "tts.addLanguage") is None
    assert program.js("translator", "return document.querySelector("
                                    "'[data-translator-settings] [data-voice-select=\"en\"]').value") == ""

    click_option(program, "tts.provider", "Local TTS (MeloTTS / Kokoro)")
    assert program.js("translator", CLICK_OPTION % ('[data-voice-select="en"]', json.dumps("Kokoro English")))
    save(program)
    assert wait_until(lambda: (config(program).get("tts") or {}).get("voices") == [{"lang": "en", "voice": "kokoro-en"}])


def test_after_save_in_the_settings_window_the_translator_shows_the_new_settings_on_regaining_focus(program, desktop,
                                                                                                   fixture_window):
    font = "return document.querySelector('[data-translator-view]').style.fontSize"
    assert program.js("translator", font) != "19px"
    # The settings window reads the file as it stands now, as a newly opened one would.
    program.js("settings", "window.beforeReload = true; location.reload(); return null")
    ready = "return !window.beforeReload && !!document.querySelector('[data-settings-form] [data-field=\"uiFontSize\"]')"
    assert wait_until(lambda: program.js("settings", ready))
    program.js("settings", """
const field = document.querySelector('[data-settings-form] [data-field="uiFontSize"]');
const input = field instanceof HTMLInputElement ? field : field.querySelector('input');
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, '19');
input.dispatchEvent(new Event('input', {bubbles: true}));
return null;
""")
    program.js("settings", "document.querySelector('[data-settings-form] [data-settings-save]').click(); return null")
    assert wait_until(lambda: config(program).get("uiFontSize") == 19)

    translator = role_window(desktop, program.proc.pid, "translator")
    fixture_window.focus()
    assert program.js("translator", font) != "19px"
    desktop.xdotool("windowactivate", "--sync", str(translator))
    assert wait_until(lambda: program.js("translator", font) == "19px")


DONATION = """
const dialog = document.querySelector('[class*=-Modal-content]');
if (!dialog) return null;
const images = [...dialog.querySelectorAll('img')];
if (!images.every((i) => i.complete && i.naturalWidth > 0)) return null;
return {title: dialog.querySelector('[class*=-Modal-title]')?.textContent, text: dialog.innerText,
        images: images.map((i) => [new URL(i.src).pathname, i.getBoundingClientRect().width])};
"""


def test_the_donation_button_is_counted_and_opens_the_dialog_with_both_codes(program, module_collector):
    open_panel(program)
    program.js("translator", CLICK % "[data-donation-button]")
    module_collector.wait_for("buy_me_a_coffee_clicked")
    assert wait_until(lambda: program.js("translator", DONATION) is not None)
    shown = program.js("translator", DONATION)
    assert shown["title"] == "\u2764\ufe0f  Buy me a coffee"
    assert "If you find this tool helpful, you can buy me a cup of coffee." in shown["text"]
    assert [(path.split("/")[-1].rsplit("-", 1)[0], width) for path, width in shown["images"]] == \
        [("donate-a", 330), ("donate-b", 330)]
    program.js("translator", "document.querySelector('[class*=-Modal-close]').click(); return null")
    assert wait_until(lambda: program.js("translator", "return !document.querySelector('[class*=-Modal-content]')"))



def test_on_a_768_pixel_high_screen_the_settings_window_keeps_its_save_button_on_screen(module_collector, tmp_path):
    small = Desktop(screen="1024x768x24")
    host = TrayHost(small)
    p = None
    try:
        p = Program(small, home=tmp_path / "home",
                    endpoints={"analytics": module_collector.url, "updateManifest": ""}).start()
        menu = TrayMenu(host, host.wait_for_item())
        p.wait_for_page("translator")
        menu.click("Settings")
        wid = int(p.wait_for_x_window("Quolva Translator Settings"))
        p.wait_for_page("settings")
        assert wait_until(lambda: p.js("settings", SAVE_BOX) is not None)
        box = p.js("settings", SAVE_BOX)
        assert box["reachable"] and box["bottom"] <= box["innerHeight"]
        g = geometry(small, wid)
        _, _, top, bottom = frame_extents(small, wid)
        assert g["y"] - top >= 0 and g["y"] + g["height"] + bottom <= 768
    finally:
        if p:
            p.stop()
        host.close()
        small.close()
