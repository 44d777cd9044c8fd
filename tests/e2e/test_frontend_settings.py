"""The settings store of the pages against the real config.json: a save
writes compact JSON through a temporary file and a rename, keeps keys it does
not know, and never reverts what another window saved."""
import json
import os
import stat

from support.program import IDENTIFIER

SAVE = "await window.__pageServices.saveSettings(%s); return null"
READ = "return await window.__pageServices.getSettings()"


def config_path(home):
    return home / ".config" / IDENTIFIER / "config.json"


def write_config(home, settings):
    path = config_path(home)
    path.parent.mkdir(mode=0o700, parents=True, exist_ok=True)
    path.write_text(json.dumps(settings, indent=2))
    os.chmod(path, 0o600)


def test_a_save_writes_compact_json_in_a_new_private_file_and_keeps_unknown_keys(launch, tmp_path):
    write_config(tmp_path, {"fontSize": 20, "someoneElses": {"kept": [1, "two"]}})
    p = launch(home=tmp_path)
    p.wait_for_page("translator")
    assert p.js("translator", READ)["fontSize"] == 20
    before = os.stat(config_path(tmp_path))

    p.js("translator", SAVE % json.dumps({"uiFontSize": 16, "hotkey": "Alt+Q"}))

    path = config_path(tmp_path)
    text = path.read_text()
    assert text == '{"fontSize":20,"someoneElses":{"kept":[1,"two"]},"uiFontSize":16,"hotkey":"Alt+Q"}'
    after = os.stat(path)
    assert after.st_ino != before.st_ino
    assert stat.S_IMODE(after.st_mode) == 0o600
    assert sorted(os.listdir(path.parent)) == ["config.json"]


def test_a_save_from_a_second_window_does_not_revert_the_first(launch, tmp_path):
    write_config(tmp_path, {"fontSize": 20})
    p = launch(home=tmp_path)
    p.wait_for_page("translator")
    p.invoke("translator", "show_history_window")
    p.wait_for_page("history")
    # Both windows hold their copies before either saves.
    assert p.js("translator", READ)["themeType"] == "followTheSystem"
    assert p.js("history", READ)["fontSize"] == 20

    p.js("translator", SAVE % json.dumps({"themeType": "dark"}))
    p.js("history", SAVE % json.dumps({"fontSize": 18}))

    assert json.loads(config_path(tmp_path).read_text()) == {"fontSize": 18, "themeType": "dark"}


def test_a_key_given_as_undefined_keeps_its_value(launch, tmp_path):
    write_config(tmp_path, {"hotkey": "Alt+X", "ocrHotkey": "Alt+O"})
    p = launch(home=tmp_path)
    p.wait_for_page("translator")
    p.js("translator", "await window.__pageServices.saveSettings({hotkey: undefined, ocrHotkey: ''}); return null")
    assert json.loads(config_path(tmp_path).read_text()) == {"hotkey": "Alt+X", "ocrHotkey": ""}
