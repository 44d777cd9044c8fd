"""A home folder whose default handler of http, https and mailto addresses
logs each address it is given, one a line, standing in for the user's browser."""
import os


def browser_home(tmp_path):
    """Answers (home, log path)."""
    home = tmp_path / "home"
    log = tmp_path / "opened.txt"
    apps = home / ".local" / "share" / "applications"
    apps.mkdir(parents=True)
    browser = tmp_path / "browser"
    browser.write_text(f'#!/bin/sh\nprintf "%s\\n" "$1" >> {log}\n')
    os.chmod(browser, 0o755)
    (apps / "quolva-test-browser.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Test browser\n"
        f"Exec={browser} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n")
    config = home / ".config"
    config.mkdir(parents=True)
    (config / "mimeapps.list").write_text(
        "[Default Applications]\n" + "".join(f"x-scheme-handler/{s}=quolva-test-browser.desktop\n"
                                             for s in ("http", "https", "mailto")))
    return home, log
