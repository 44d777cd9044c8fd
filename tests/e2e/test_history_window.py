"""The history window as a user meets it: keys typed into its search field
narrow the list while typing, "Favorites only" and a search apply together, a
favourite moves to the top, a restored entry shows its stored answer in the
translator window, hidden at the time, without a request to the service, and
"Clear history" empties the list. One program serves the module."""
import json
import time

import pytest

from fetch_page import openai_at, write_config
from support.x11 import geometry, role_window, wait_until

PATH = "/v1/chat/completions"

# Text, stored answer and favourite flag; listed newest (last) first.
ENTRIES = [
    ("a red apple", "一个红苹果", False),
    ("an apple pie", "一个苹果派", True),
    ("a blue sky", "蓝天", True),
    ("an apple tree", "一棵苹果树", False),
]

SEED = """
const services = await window.__pageServices.browserDatabase();
const translate = (await services.actionService.list()).find((a) => a.mode === 'translate');
let at = Date.now() - 100000;
for (const [text, translatedText, favorite] of %s) {
  at += 1000;
  await services.historyService.create({text, translatedText, favorite, sourceLang: 'en', targetLang: 'zh-Hans',
    actionId: translate.id, actionName: translate.name, actionMode: 'translate', provider: 'OpenAI',
    engineModel: 'gpt-4o-mini', wordMode: false, tokenCount: 3, createdAt: at, updatedAt: at});
}
return null;"""

LISTED = """
return [...document.querySelectorAll('[data-testid="history-entry"]')]
  .map((e) => e.querySelector('[data-testid="history-text"]').textContent);"""


def never_answers(r, request):
    r.head(500, "Unexpected", ())
    r.end()


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, never_answers)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory, desktop):
    home = tmp_path_factory.mktemp("history-window-home")
    write_config(home, {**openai_at(service, PATH), "defaultTargetLanguage": "zh-Hans"})
    p = module_launch(home=home)
    p.wait_for_page("translator")
    p.js("translator", SEED % json.dumps(ENTRIES))
    p.invoke("translator", "show_history_window")
    p.wait_for_page("history")
    return p


def listed(program):
    return program.js("history", LISTED)


def shows(program, texts):
    assert wait_until(lambda: listed(program) == texts), listed(program)


def click(program, entry_text, control):
    program.js("history", """
      const entry = [...document.querySelectorAll('[data-testid="history-entry"]')]
        .find((e) => e.querySelector('[data-testid="history-text"]').textContent === %s);
      entry.querySelector('[data-testid="%s"]').click();
      return null;""" % (json.dumps(entry_text), control))


def set_favorites_only(program, on):
    program.js("history", """
      const box = document.querySelector('[data-testid="history-favorites-only"]');
      if (box.checked !== %s) box.click();
      return null;""" % json.dumps(on))


def type_search(program, desktop, keys):
    """Real key presses into the search field, which holds the focus once the window opens."""
    desktop.xdotool("windowactivate", "--sync", str(role_window(desktop, program.proc.pid, "history")))
    assert wait_until(lambda: program.js(
        "history", "return document.activeElement?.dataset.testid === 'history-search'"))
    desktop.xdotool("type", "--delay", "60", keys)


def test_the_search_narrows_the_list_while_typing_and_combines_with_favorites_only(program, desktop):
    shows(program, [e[0] for e in reversed(ENTRIES)])
    assert program.js("history", "return document.querySelector('[data-testid=\"history-title\"]').textContent") \
        == "History (4)"
    type_search(program, desktop, "APP")
    shows(program, ["an apple tree", "an apple pie", "a red apple"])
    desktop.xdotool("type", "--delay", "60", "le p")
    shows(program, ["an apple pie"])
    for _ in range(4):
        desktop.xdotool("key", "BackSpace")
    shows(program, ["an apple tree", "an apple pie", "a red apple"])

    set_favorites_only(program, True)
    shows(program, ["an apple pie"])
    program.js("history", "document.querySelector('button[aria-label=\"Clear\"]').click(); return null")
    shows(program, ["a blue sky", "an apple pie"])
    set_favorites_only(program, False)
    shows(program, [e[0] for e in reversed(ENTRIES)])


def test_a_new_favourite_moves_to_the_top(program):
    click(program, "a red apple", "history-favorite")
    shows(program, ["a red apple", "an apple tree", "a blue sky", "an apple pie"])
    set_favorites_only(program, True)
    shows(program, ["a red apple", "a blue sky", "an apple pie"])
    set_favorites_only(program, False)


def test_restoring_into_the_hidden_translator_shows_it_with_the_stored_answer_and_no_request(program, desktop, service):
    translator = role_window(desktop, program.proc.pid, "translator")
    program.js("translator", "await window.__QUOLVA__.window.getCurrent().hide(); return null")
    assert wait_until(lambda: not geometry(desktop, translator)["viewable"])
    click(program, "a blue sky", "history-restore")
    assert wait_until(lambda: geometry(desktop, translator)["viewable"]), "the translator window stayed hidden"
    view = """
      const value = (id) => document.querySelector(`[data-testid="${id}"]`);
      return {answer: value('translator-answer')?.textContent ?? '', editor: value('translator-editor').value};"""
    assert wait_until(lambda: program.js("translator", view) == {"answer": "蓝天", "editor": "a blue sky"}), \
        program.js("translator", view)
    time.sleep(0.5)
    assert service.requests_to(PATH) == []
    # The history window stays open.
    assert geometry(desktop, role_window(desktop, program.proc.pid, "history"))["viewable"]


def test_delete_removes_one_entry_and_clear_empties_the_list(program):
    click(program, "an apple tree", "history-delete")
    shows(program, ["a red apple", "a blue sky", "an apple pie"])
    program.js("history", "document.querySelector('[data-testid=\"history-clear\"]').click(); return null")
    assert wait_until(lambda: program.js(
        "history", "return !!document.querySelector('[data-testid=\"history-clear-confirm\"]')"))
    program.js("history", "document.querySelector('[data-testid=\"history-clear-confirm\"]').click(); return null")
    shows(program, [])
    assert wait_until(lambda: program.js("history", """
      return document.body.textContent.includes('No history yet')
        && document.querySelector('[data-testid="history-clear"]').disabled"""))
    stored = program.js("translator", """
      return (await (await window.__pageServices.browserDatabase()).historyService.list()).length;""")
    assert stored == 0
