"""The action manager as a user meets it: keys typed into its edit dialog
create an action (required fields checked, the icon left at its default),
the translator window's bar offers it without a restart and its prompt
reaches the loopback service; the keyboard drags it to the first place,
which stores idx 0..n-1, and deleting it closes the gap. A built-in action
can only change its service; the icon picker draws only the rows in view and
searches on Enter. One program serves the module."""
import json
import time

import pytest

from fetch_page import openai_at, write_config
from support import local_socket
from support.x11 import role_window, wait_until

PATH = "/v1/chat/completions"
COMMAND_PROMPT = "Rewrite it as a short haiku."


def answer(r, request):
    r.head(200, "OK", (("Content-Type", "text/event-stream"),))
    for piece in ("古池", "や"):
        r.write(b"data: %s\n\n" % json.dumps({"choices": [{"delta": {"content": piece}, "finish_reason": None}]}).encode())
    r.write(b"data: %s\n\n" % json.dumps({"choices": [{"delta": {}, "finish_reason": "stop"}]}).encode())
    r.write(b"data: [DONE]\n\n")
    r.end()


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, answer)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory):
    home = tmp_path_factory.mktemp("action-manager-home")
    write_config(home, {**openai_at(service, PATH), "defaultTargetLanguage": "zh-Hans"})
    p = module_launch(home=home)
    p.wait_for_page("translator")
    p.invoke("translator", "show_action_manager_window")
    p.wait_for_page("action_manager")
    assert wait_until(lambda: len(rows(p)) == 5), rows(p)
    return p


STORED = """
const actions = await (await window.__pageServices.browserDatabase()).actionService.list();
return actions.map((a) => ({id: a.id, idx: a.idx, name: a.name, mode: a.mode ?? null, icon: a.icon ?? null,
                            commandPrompt: a.commandPrompt ?? null}));"""


def stored(program):
    return program.js("translator", STORED)


def rows(program):
    return program.js("action_manager", """
      return [...document.querySelectorAll('[data-testid="action-row"]')].map((r) => ({
        id: Number(r.dataset.id), name: r.querySelector('[data-testid="action-name"]').textContent,
        deletable: !r.querySelector('[data-testid="action-delete"]').disabled}));""")


def click(program, selector):
    program.js("action_manager", "document.querySelector(%s).click(); return null" % json.dumps(selector))


def activate(program, desktop):
    desktop.xdotool("windowactivate", "--sync", str(role_window(desktop, program.proc.pid, "action_manager")))
    assert wait_until(lambda: program.js("action_manager", "return document.hasFocus()"))


def type_into(program, desktop, selector, text):
    """Real key presses into a field of the dialog."""
    # The dialog moves the focus to its first field as it opens; the field is focused once that is done.
    focus = """const field = document.querySelector(%s); field.focus();
               return document.activeElement === field ? null : [document.activeElement?.outerHTML.slice(0, 200), field?.outerHTML.slice(0, 200)];"""
    assert wait_until(lambda: program.js("action_manager", focus % json.dumps(selector)) is None, timeout=3), \
        program.js("action_manager", focus % json.dumps(selector))
    desktop.xdotool("type", "--delay", "30", text)


def form_fields(program):
    return program.js("action_manager", """
      const form = document.querySelector('[data-testid="action-form"]');
      return form ? [...form.querySelectorAll('label')].map((l) => l.textContent) : null;""")


def close_dialog(program):
    program.js("action_manager", "document.querySelector('[role=\"dialog\"] header button').click(); return null")
    assert wait_until(lambda: form_fields(program) is None)


def test_a_built_in_action_offers_only_its_service_and_no_delete(program):
    assert [r["deletable"] for r in rows(program)] == [False] * 5
    click(program, '[data-testid="action-row"] [data-testid="action-update"]')
    assert wait_until(lambda: form_fields(program) == ["Action Provider (Optional)"]), form_fields(program)
    close_dialog(program)


def test_a_created_action_is_checked_stored_offered_by_the_translator_and_sent(program, desktop, service):
    activate(program, desktop)
    click(program, '[data-testid="action-create"]')
    assert wait_until(lambda: form_fields(program) is not None)
    type_into(program, desktop, '[data-testid="action-form-name"]', "Haiku")
    click(program, '[data-testid="action-submit"]')
    assert wait_until(lambda: program.js("action_manager", """
      return document.querySelector('[data-testid="action-form"]').textContent.includes('Command Prompt is required')"""))
    time.sleep(0.3)
    assert len(stored(program)) == 5

    type_into(program, desktop, '[data-testid="action-command-prompt"]', COMMAND_PROMPT)
    click(program, '[data-testid="action-submit"]')
    assert wait_until(lambda: len(stored(program)) == 6)
    created = stored(program)[-1]
    assert (created["name"], created["icon"], created["commandPrompt"], created["idx"]) == \
        ("Haiku", "MdMusicVideo", COMMAND_PROMPT, 5)
    assert wait_until(lambda: rows(program)[-1]["name"] == "Haiku")

    # Dragged by the keyboard: space picks the handle up, arrows move it, space drops it.
    activate(program, desktop)
    program.js("action_manager", """
      [...document.querySelectorAll('[data-testid="action-handle"]')].at(-1).focus(); return null""")
    desktop.xdotool("key", "space")
    time.sleep(0.3)
    for _ in range(5):
        desktop.xdotool("key", "Up")
        time.sleep(0.2)
    desktop.xdotool("key", "space")
    assert wait_until(lambda: stored(program)[0]["id"] == created["id"]), stored(program)
    assert [a["idx"] for a in stored(program)] == list(range(6))
    assert wait_until(lambda: rows(program)[0]["name"] == "Haiku")

    # The translator's bar offers it first, without a restart; its prompt goes to the service.
    button = '[data-testid="action-button-%d"]' % created["id"]
    assert wait_until(lambda: program.js("translator", "return !!document.querySelector(%s)" % json.dumps(button)))
    program.js("translator", "document.querySelector(%s).click(); return null" % json.dumps(button))
    before = len(service.requests_to(PATH))
    assert local_socket.post(program.home / "velmora.sock", b"an old silent pond") == (0, b"ok")
    service.wait_for_requests(PATH, before + 1)
    prompts = [m["content"] for m in json.loads(service.requests_to(PATH)[-1]["body"])["messages"]]
    assert any(COMMAND_PROMPT in p for p in prompts), prompts
    assert any("an old silent pond" in p for p in prompts), prompts


def test_deleting_an_action_closes_the_gap_and_leaves_the_translator(program):
    (haiku,) = [a for a in stored(program) if a["name"] == "Haiku"]
    program.js("action_manager", """
      document.querySelector('[data-testid="action-row"][data-id="%d"] [data-testid="action-delete"]').click();
      return null""" % haiku["id"])
    assert wait_until(lambda: program.js("action_manager", "return !!document.querySelector('[data-testid=\"action-delete-confirm\"]')"))
    click(program, '[data-testid="action-delete-confirm"]')
    assert wait_until(lambda: len(stored(program)) == 5)
    assert [a["idx"] for a in stored(program)] == list(range(5))
    assert all(a["mode"] for a in stored(program))
    assert wait_until(lambda: not program.js(
        "translator", "return !!document.querySelector('[data-testid=\"action-button-%d\"]')" % haiku["id"]))


GRID = """
const grid = document.querySelector('[data-testid="icon-grid"]');
return grid && {rows: Number(grid.dataset.rows), drawn: grid.querySelectorAll('[data-testid="icon-row"]').length};"""


def test_the_icon_picker_draws_only_the_rows_in_view_and_searches_on_enter(program, desktop):
    activate(program, desktop)
    click(program, '[data-testid="action-create"]')
    assert wait_until(lambda: form_fields(program) is not None)
    click(program, '[data-testid="icon-picker"]')
    every = wait_until(lambda: program.js("action_manager", GRID))
    # The whole set, some thousands of icons, but only a screenful of rows is drawn.
    assert every["rows"] > 200 and every["drawn"] < 20, every
    type_into(program, desktop, '[data-testid="icon-search"]', "musicvideo")
    assert program.js("action_manager", GRID)["rows"] == every["rows"], "typing alone applied the search"
    desktop.xdotool("key", "Return")
    found = wait_until(lambda: (lambda g: g if g["rows"] < every["rows"] else None)(program.js("action_manager", GRID)))
    assert found["rows"] == 1, found
    names = program.js("action_manager", """
      return [...document.querySelectorAll('[data-testid="icon-grid"] [data-icon]')].map((b) => b.dataset.icon);""")
    assert "MdMusicVideo" in names and all("musicvideo" in n.lower() for n in names), names
    program.js("action_manager", "document.querySelector('[data-icon=\"%s\"]').click(); return null" % names[-1])
    assert wait_until(lambda: program.js("action_manager", "return !document.querySelector('[data-testid=\"icon-grid\"]')"))
    assert program.js("action_manager", "return document.querySelector('[data-testid=\"icon-picker\"]').getAttribute('aria-label')") \
        == names[-1]
    close_dialog(program)
