"""Updates from a loopback release feed, as the tray host, the updater page
and the installer see them. Packages are signed with the real minisign tool
by the test key that the test build compiles in; the installer is a stand-in
for pkexec (QUOLVA_PKEXEC, read by the test build only) that keeps what it was
handed."""
import json
import os
import shutil
import time
from pathlib import Path

import pytest

from fetch_page import proxy_setting
from support import page_events
from support.http_wire import header
from support.program import EXECUTABLE, IDENTIFIER, Program
from support.tray_host import TrayMenu
from support.update_feed import fresh_key, sign

ANNOUNCED = "\U0001F4A1 New version available!"
PLAIN = "Check for Updates..."
UPDATER = "Quolva Translator Updater"
NOTHING_ASKED = {"automaticCheckForUpdates": False}


def home_with(tmp_path, settings):
    config_dir = tmp_path / "home" / ".config" / IDENTIFIER
    config_dir.mkdir(parents=True)
    (config_dir / "config.json").write_text(json.dumps(settings))
    return tmp_path / "home"


def wait_until(condition, timeout=20, what="the condition"):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise AssertionError(f"{what} did not come about")
        time.sleep(0.05)


def updater_text(p):
    return p.js("updater", "return document.querySelector('[data-updater-body]')?.innerText.trim() ?? null")


def updater_buttons(p):
    return p.js("updater", "return [...document.querySelectorAll('[data-updater-footer] button')]"
                           ".map((b) => b.textContent.trim())")


def press_update(p):
    p.js("updater", "[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Update').click();"
                    " return null")


def installing(p):
    return p.js("updater", "return document.querySelector('[data-updater-progress]') !== null")


def test_an_update_found_at_start_is_announced_opened_and_installed_after_it_verifies(
        launch, tray_host, update_feed, installer, desktop):
    package = os.urandom(64 * 1024)
    name = update_feed.publish("2.0.0", package)
    p = launch(endpoints=update_feed.endpoints(), env=installer.env)
    menu = TrayMenu(tray_host, tray_host.wait_for_item())
    menu.wait_until(lambda entries: entries[0]["label"] == ANNOUNCED)
    checked_at = update_feed.times()[0]

    p.wait_for_x_window(UPDATER, timeout=15)
    # About 3 s after the first check; the bound leaves room for a busy machine.
    assert 2.9 <= time.time() - checked_at <= 8
    p.wait_for_page("updater")
    wait_until(lambda: "Update" in updater_buttons(p), what="the Update button")
    assert "The current version is 1.0.0, and the latest version is 2.0.0." in updater_text(p)
    assert p.js("updater", "return [...document.querySelectorAll('li')].map((li) => li.innerText)") == [
        "Faster start", "Fewer crashes"]

    press_update(p)
    args, installed = installer.wait_for_call()
    assert args[:2] == ["dpkg", "-i"] and len(args) == 3 and args[2].endswith(".deb")
    assert installed == package
    assert update_feed.paths().count(name) == 1
    # The package was verified in memory and handed over in a private folder that is gone afterwards.
    assert not Path(args[2]).parent.exists()
    # Then the program starts again.
    wait_until(lambda: p.stdout().count("mouse event hook skipped in linux!") == 2, what="the restart")
    assert len(installer.calls()) == 1


def flip_one_byte(package):
    i = len(package) // 2
    return package[:i] + bytes([package[i] ^ 0x01]) + package[i + 1:]


def edit_trusted_comment(signature):
    lines = signature.splitlines(keepends=True)
    lines[2] = lines[2].replace("timestamp:1700000000", "timestamp:1900000000")
    return "".join(lines)


def test_a_package_that_does_not_verify_is_never_installed_and_update_is_offered_again(
        launch, update_feed, installer, tmp_path):
    package = os.urandom(32 * 1024)
    other_key = fresh_key(tmp_path)
    cases = [
        ("one flipped byte", flip_one_byte(package), sign(package)),
        ("a signature by another key", package, sign(package, key=other_key)),
        ("an edited trusted comment", package, edit_trusted_comment(sign(package))),
    ]
    update_feed.publish("2.0.0", package)
    p = launch(endpoints=update_feed.endpoints(), env=installer.env, home=home_with(tmp_path, NOTHING_ASKED))
    p.wait_for_page("translator")
    p.invoke("translator", "show_updater_window")
    p.wait_for_page("updater")
    wait_until(lambda: "Update" in updater_buttons(p), what="the Update button")
    for what, served, signature in cases:
        name = update_feed.publish("2.0.0", served, signature=signature)
        downloads = update_feed.paths().count(name)
        press_update(p)
        update_feed.wait_for(name, downloads + 1)
        wait_until(lambda: not installing(p) and "Update" in updater_buttons(p), what=f"Update again after {what}")
        assert installer.calls() == [], what
    assert "A new version is available!" in updater_text(p)
    assert p.stdout().count("mouse event hook skipped in linux!") == 1


def test_a_legacy_signature_by_the_key_is_installed(launch, update_feed, installer, tmp_path):
    package = os.urandom(16 * 1024)
    update_feed.publish("1.0.1", package, signature=sign(package, legacy=True))
    p = launch(endpoints=update_feed.endpoints(), env=installer.env, home=home_with(tmp_path, NOTHING_ASKED))
    p.wait_for_page("translator")
    p.invoke("translator", "show_updater_window")
    p.wait_for_page("updater")
    wait_until(lambda: "Update" in updater_buttons(p), what="the Update button")
    press_update(p)
    assert installer.wait_for_call()[1] == package


def test_a_failing_feed_changes_nothing_and_a_version_not_newer_is_no_update(launch, update_feed):
    update_feed.fail_with(404)
    p = launch(endpoints=update_feed.endpoints(), env={"QUOLVA_UPDATE_PERIOD_MS": "300"})
    p.wait_for_page("translator")
    page_events.record(p, "translator", ["update-status-changed", "update_result", "check-update-result-event"])
    for failure in [404, b"<html>not a manifest</html>", "close",
                    json.dumps({"version": "2.0.0", "platforms": {"linux-riscv64": {"url": "x", "signature": "y"}}}).encode()]:
        update_feed.fail_with(failure)
        # Two checks in a row under this answer, so that one ran under it from start to end.
        update_feed.wait_for("/latest.json", len(update_feed.times()) + 2)
        assert p.invoke("translator", "get_update_result") == [False, None], failure
    # The updater window's own check tells the page nothing either: it keeps checking.
    p.invoke("translator", "show_updater_window")
    p.wait_for_page("updater")
    update_feed.wait_for("/latest.json", len(update_feed.times()) + 3)
    assert updater_text(p) == "Checking for the latest version ..."
    assert page_events.recorded(p, "translator") == []

    for version in ["0.9.0", "1.0.0"]:
        update_feed.publish(version)
        page_events.wait_for(p, "translator", lambda seen: ["update-status-changed", None] in seen)
        assert p.invoke("translator", "get_update_result") == [True, None]
    # A listener for the window's check, then its check: "update_result" with a null result.
    p.invoke("translator", "show_updater_window")
    p.js("translator", "await window.__QUOLVA__.event.emit('check-update-event', null); return null")
    page_events.wait_for(p, "translator", lambda seen: ["update_result", {"result": None}] in seen)
    wait_until(lambda: updater_text(p) == "Congratulations! You are now using the latest version!",
               what="the latest-version text")
    assert not any(name == "check-update-result-event" for name, _ in page_events.recorded(p, "translator"))
    # Nothing of all this was printed.
    output = (p.stdout() + p.stderr()).lower()
    for word in ["manifest", "the update", "latest.json", str(update_feed.server.server_address[1])]:
        assert word not in output, word


def test_the_feed_is_read_through_the_users_proxy(launch, update_feed, proxy_server, tmp_path):
    update_feed.publish("2.0.0")
    p = launch(endpoints=update_feed.endpoints(),
               home=home_with(tmp_path, {**NOTHING_ASKED, "proxy": proxy_setting(proxy_server.port)}))
    p.wait_for_page("translator")
    wait_until(lambda: p.invoke("translator", "get_update_result")[0], what="the first check")
    assert p.invoke("translator", "get_update_result")[1]["version"] == "2.0.0"
    # The pages' own requests at start (language detection, the country notice) go through the proxy too.
    (seen,) = [r for r in proxy_server.logged() if r["target"].startswith(update_feed.base)]
    assert seen["method"] == "GET" and seen["target"] == update_feed.base + "/latest.json"
    assert header(seen["headers"], "proxy-authorization") == proxy_server.expected


def test_each_showing_of_the_updater_window_answers_one_check(launch, update_feed, tmp_path, desktop):
    update_feed.publish("2.0.0")
    p = launch(endpoints=update_feed.endpoints(), home=home_with(tmp_path, NOTHING_ASKED))
    p.wait_for_page("translator")
    wait_until(lambda: p.invoke("translator", "get_update_result")[0], what="the first check")
    assert p.invoke("translator", "get_update_result")[1] == {
        "version": "2.0.0", "currentVersion": "1.0.0", "body": "- Faster start\n- Fewer crashes"}
    # With automaticCheckForUpdates false the first check opens nothing.
    time.sleep(3.5)
    assert desktop.xdotool("search", "--name", f"^{UPDATER}$", check=False) == ""

    page_events.record(p, "translator", ["check-update-result-event"])
    asked = len(update_feed.times())
    # Three showings before the page has loaded; the page's own request then starts three checks.
    p.js("translator", "for (let i = 0; i < 3; i++) await window.__QUOLVA__.core.invoke('show_updater_window');"
                       " return null")
    results = page_events.wait_for(p, "translator", lambda seen: len(seen) == 3)
    assert all(payload["version"] == "2.0.0" for _, payload in results)
    assert len(update_feed.times()) == asked + 3
    # Each listener went with its check: another request starts none.
    p.js("translator", "await window.__QUOLVA__.event.emit('check-update-event', null); return null")
    time.sleep(1)
    assert len(update_feed.times()) == asked + 3
    assert len(page_events.recorded(p, "translator")) == 3


def test_the_periodic_check_keeps_the_tray_announcement_current(launch, tray_host, update_feed, tmp_path):
    update_feed.publish("2.0.0")
    p = launch(endpoints=update_feed.endpoints(), env={"QUOLVA_UPDATE_PERIOD_MS": "400"},
               home=home_with(tmp_path, NOTHING_ASKED))
    menu = TrayMenu(tray_host, tray_host.wait_for_item())
    menu.wait_until(lambda entries: entries[0]["label"] == ANNOUNCED)
    update_feed.publish("1.0.0")
    menu.wait_until(lambda entries: entries[0]["label"] == PLAIN)
    update_feed.publish("1.2.0")
    menu.wait_until(lambda entries: entries[0]["label"] == ANNOUNCED)
    times = update_feed.times()
    # Each wait is counted from the end of the check before it.
    assert all(b - a >= 0.38 for a, b in zip(times[1:], times[2:]))
    # The first item brings up the updater window.
    menu.click(ANNOUNCED)
    p.wait_for_x_window(UPDATER)


def test_the_restart_starts_the_program_that_now_lies_at_its_path(desktop, collector, tmp_path):
    # An update replaces the file at the program's path; the restart must start the new one.
    folder = tmp_path / "installed"
    folder.mkdir()
    for lib in Path(EXECUTABLE).parent.glob("*.so*"):
        shutil.copy2(lib, folder)
    shutil.copy2(EXECUTABLE, folder / "quolva-translator")
    marker = tmp_path / "new-program-ran"
    p = Program(desktop, endpoints={"analytics": collector.url}, executable=str(folder / "quolva-translator"))
    try:
        p.start()
        p.wait_for_page("translator")
        # As dpkg does: the new file takes the name, the old one lives on only as the running image.
        os.rename(folder / "quolva-translator", folder / "quolva-translator.old")
        (folder / "quolva-translator").write_text(
            f"#!/bin/sh\ntouch '{marker}'\nexec '{folder}/quolva-translator.old' \"$@\"\n")
        (folder / "quolva-translator").chmod(0o755)
        # A moment later: the program ends before the driver could send its answer otherwise.
        p.js("translator", "setTimeout(() => window.__QUOLVA__.process.relaunch(), 300); return null")
        wait_until(marker.exists, what="the new program")
        wait_until(lambda: p.stdout().count("mouse event hook skipped in linux!") == 2, what="the restart")
    finally:
        p.stop()


def test_pages_find_the_cache_folder_and_its_files_under_the_asset_scheme(program):
    answer = program.js("translator", """
        const dir = await window.__QUOLVA__.path.appCacheDir();
        const file = await window.__QUOLVA__.path.join(dir, 'ocr_images', '..', 'ocr_images', 'fullscreen.png');
        return [dir, file, window.__QUOLVA__.core.convertFileSrc(file)];""")
    cache = str(program.home / ".cache" / IDENTIFIER)
    assert answer == [cache, cache + "/ocr_images/fullscreen.png",
                      "asset://localhost/" + (cache + "/ocr_images/fullscreen.png").replace("/", "%2F")]
    with pytest.raises(Exception, match="unknown directory"):
        program.invoke("translator", "plugin:path|resolve_directory", {"directory": "Home"})
