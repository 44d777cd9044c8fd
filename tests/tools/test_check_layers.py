"""The layer checker on small trees: one source file with one include each."""

import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_layers  # noqa: E402

CASES = [
    # (file, the header it includes, the offending sentence or None)
    ("shell/window.cpp", "base/result.h", None),
    ("shell/plugins/fs_plugin.cpp", "shell/window.h", None),
    ("fetch/json_cursor.cpp", "config/config.h", None),
    ("utils/selected_text_command.cpp", "windows/translator_window.h", None),
    ("tts/speech_command.cpp", "lang_detect/detect_lang.h", None),
    ("main/main.cpp", "tray/tray.h", None),
    ("tray/tray.cpp", "main/typed_events.h", "tray/tray.cpp:3: tray may not include main/"),
    ("fetch/json_cursor.cpp", "main/debug_text.h", "fetch/json_cursor.cpp:3: fetch may not include main/"),
    ("windows/writing_indicator.h", "utils/locked.h", "windows/writing_indicator.h:3: windows may not include utils/"),
    ("base/result.h", "shell/panic.h", "base/result.h:3: base may not include shell/"),
    ("fetch/fetch.h", "windows/window_table.h", "fetch/fetch.h:3: fetch may not include windows/"),
    ("config/config.cpp", "fetch/fetch.h", "config/config.cpp:3: config may not include fetch/"),
    ("updater/check.cpp", "base/result.h", "updater/check.cpp: the folder updater is in no layer"),
]


def tree(root, file, header):
    source = root / file
    source.parent.mkdir(parents=True, exist_ok=True)
    source.write_text(f'// A file of the fixture tree.\n#include <string>\n#include "{header}"\n')
    target = root / header
    target.parent.mkdir(parents=True, exist_ok=True)
    if not target.exists():
        target.write_text("#pragma once\n")


@pytest.mark.parametrize("file,header,offence", CASES)
def test_an_include_is_judged_by_the_layer_table(tmp_path, file, header, offence):
    tree(tmp_path, file, header)
    found = check_layers.violations(tmp_path)
    if offence is None:
        assert found == []
    else:
        assert len(found) == 1 and found[0].startswith(offence), found


def test_the_command_fails_on_an_upward_include_and_passes_without_it(tmp_path, capsys):
    tree(tmp_path, "tray/tray.cpp", "windows/window_table.h")
    assert check_layers.main(["check_layers.py", str(tmp_path)]) == 0
    (tmp_path / "tray/tray.cpp").write_text('#include "main/update_state.h"\n')
    assert check_layers.main(["check_layers.py", str(tmp_path)]) == 1
    assert "tray/tray.cpp:1: tray may not include main/" in capsys.readouterr().out
