"""The release build carries neither the page driver nor the test hooks, and
takes no installer or update period from the environment.

Only the QUOLVA_TEST_BUILD definition tells the two builds apart, so each
source that names the driver or a hook is preprocessed here with the test
build's own compile command, once as it is and once with that definition
dropped, as the release build compiles it. Without the definition nothing of
them may remain; with it they must be there (or the check would see nothing).

Usage: release_flags_test.py <compile_commands.json> <source folder>
"""
import json
import shlex
import subprocess
import sys
from pathlib import Path

# The driver's variable, the hooks' command names and the variables of the
# updater's stand-ins as the code spells them (a bare "__test_" also occurs in
# the standard library's internals).
MARKERS = ('"QUOLVA_TEST_DRIVER"', "page_driver", '"__test_', '"QUOLVA_PKEXEC"', '"QUOLVA_UPDATE_PERIOD_MS"')
TEST_DEFINITION = "-DQUOLVA_TEST_BUILD=1"


def preprocess(entry, keep_test_definition):
    args = shlex.split(entry["command"])
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MT", "-MF"):
            skip = True
        elif arg in ("-c", "-MD") or (arg == TEST_DEFINITION and not keep_test_definition):
            pass
        else:
            out.append(arg)
    run = subprocess.run(out[:1] + ["-E", "-P"] + out[1:], cwd=entry["directory"], capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"cannot preprocess {entry['file']}: {run.stderr}")
    return run.stdout


def main():
    commands = json.loads(Path(sys.argv[1]).read_text())
    sources = Path(sys.argv[2]).resolve()
    entries = [e for e in commands
               if Path(e["file"]).resolve().is_relative_to(sources)
               and any(m in Path(e["file"]).read_text(errors="replace") for m in MARKERS)]
    names = sorted(Path(e["file"]).name for e in entries)
    if "page_driver.cpp" not in names or "main.cpp" not in names:
        raise SystemExit(f"the driver's sources are missing from the compile commands: {names}")
    failures = []
    for entry in entries:
        release = preprocess(entry, keep_test_definition=False)
        left = [m for m in MARKERS if m in release]
        if left:
            failures.append(f"{entry['file']} keeps {left} without {TEST_DEFINITION}")
    driver = next(e for e in entries if e["file"].endswith("page_driver.cpp"))
    if '"QUOLVA_TEST_DRIVER"' not in preprocess(driver, keep_test_definition=True):
        failures.append("the test build's page driver does not read QUOLVA_TEST_DRIVER: the check sees nothing")
    if failures:
        raise SystemExit("\n".join(failures))
    print(f"release flags leave no page driver or test hook in: {', '.join(names)}")


if __name__ == "__main__":
    main()
