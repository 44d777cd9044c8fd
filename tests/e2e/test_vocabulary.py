"""The word collection as a user meets it in the running program: words
handed to the local socket are looked up on a loopback OpenAI-compatible
service, collected with the toggle beside the answer or by auto collect, and
counted as reviewed on every later lookup; the review panel lists them and
the export writes them to the Desktop; Big Bang has the service write an
article from the 50 most reviewed words, shows the pieces that are words in
bold, shows markup as text, puts the article into the input box with its
words marked, and stops a running article when its type changes (the
service sees its connection close). One program serves the module."""
import json
import time

import pytest

from fetch_page import openai_at, write_config
from support import local_socket
from support.x11 import wait_until

PATH = "/v1/chat/completions"
WORDS = {"apple": "apple\n苹果", "pear": "pear\n梨", "river": "river\n河流"}
STORY = ["Once ", "w55", " met ", "<b>x</b>", " by the ", "W54 ", ".\nThe end."]
STORY_ROLE = "You are a professional writer and you will write an insteresting story based on the given words"


def event(content=None, finish=None):
    delta = {"content": content} if content is not None else {}
    return b"data: %s\n\n" % json.dumps({"choices": [{"delta": delta, "finish_reason": finish}]}).encode()


def answer(r, pieces, gap=0.03):
    r.head(200, "OK", (("Content-Type", "text/event-stream"),))
    for piece in pieces:
        time.sleep(gap)
        r.write(event(piece))
    r.write(event(finish="stop"))
    r.write(b"data: [DONE]\n\n")
    r.end()


def chat(r, request):
    """A dictionary answer for a word, the story for the story prompt, a poem that never ends (until the
    client goes), and a plain translation for anything else."""
    messages = json.loads(request["body"])["messages"]
    prompt = "\n".join(m["content"] for m in messages)
    if "a smooth poem" in prompt:
        answer(r, [f"line {n}\n" for n in range(400)], gap=0.05)
    elif STORY_ROLE in prompt:
        answer(r, STORY)
    else:
        word = next((w for w in WORDS if messages[-1]["content"].endswith(w)), None)
        answer(r, [WORDS[word]] if word else ["译文"])


@pytest.fixture(scope="module")
def service(module_sse_server):
    module_sse_server.route(PATH, chat)
    return module_sse_server


@pytest.fixture(scope="module")
def program(module_launch, service, tmp_path_factory):
    home = tmp_path_factory.mktemp("vocabulary-home")
    (home / "Desktop").mkdir()
    write_config(home, {**openai_at(service, PATH), "defaultTargetLanguage": "zh-Hans"})
    p = module_launch(home=home, args=["--silently"])
    p.wait_for_page("translator")
    return p


def send(program, text):
    assert local_socket.post(program.home / "velmora.sock", text.encode()) == (0, b"ok")


VIEW = """
const value = (id) => document.querySelector(`[data-testid="${id}"]`);
const answer = value('translator-answer');
return {answer: answer?.textContent ?? '', translating: answer?.dataset.translating === 'true',
        editor: value('translator-editor').value,
        collected: value('vocabulary-toggle')?.dataset.collected === 'true',
        total: Number(value('vocabulary-tools-button').dataset.collectTotal)};
"""


def view(program):
    return program.js("translator", VIEW)


def look_up(program, text):
    """Hands the text to the window and waits until its answer is shown and the run has ended."""
    send(program, text)
    # The answer's paragraphs stand in elements of their own, without the line break between them.
    wanted = WORDS[text.strip()].replace("\n", "")
    found = wait_until(lambda: (lambda v: v if v["answer"] == wanted and not v["translating"] else None)(view(program)),
                       timeout=15)
    assert found, view(program)


def click(program, test_id, window="translator"):
    program.js(window, "document.querySelector('[data-testid=\"%s\"]').click(); return null" % test_id)


def item(program, word):
    return program.js("translator", """
        return (await (await window.__pageServices.browserDatabase()).vocabularyService.getItem(%s)) ?? null;"""
                      % json.dumps(word))


def settled(program, word, **wanted):
    """The stored item of `word` once it has the wanted fields."""
    found = wait_until(lambda: (lambda i: i if i and all(i.get(k) == v for k, v in wanted.items()) else None)(
        item(program, word)), timeout=10)
    assert found, item(program, word)
    return found


def config(program):
    return json.loads((program.home / ".config" / "com.quolva.translator" / "config.json").read_text())


def test_a_collected_word_counts_a_review_on_every_later_lookup_with_auto_collect_off_or_on(program):
    # Starting the view reads auto collect and does not write it back.
    assert "autoCollect" not in config(program)
    # A word captured with its trailing line break is collected without it.
    started = int(time.time() * 1000)
    look_up(program, "apple\n")
    assert not view(program)["collected"]
    click(program, "vocabulary-toggle")
    apple = settled(program, "apple", reviewCount=1)
    assert apple["description"] == "苹果"
    assert started <= int(apple["createdAt"]) == int(apple["updatedAt"]) <= time.time() * 1000
    assert wait_until(lambda: view(program)["collected"] and view(program)["total"] == 1)

    # Auto collect off: a new word is not collected, a collected one counts a review.
    look_up(program, "pear")
    look_up(program, "apple")
    settled(program, "apple", reviewCount=2, updatedAt=apple["updatedAt"])
    assert wait_until(lambda: view(program)["collected"])
    assert item(program, "pear") is None and view(program)["total"] == 1

    click(program, "vocabulary-auto-collect")
    assert wait_until(lambda: config(program).get("autoCollect") is True)
    look_up(program, "river")
    assert settled(program, "river", reviewCount=1)["description"] == "河流"
    assert wait_until(lambda: view(program)["total"] == 2)
    look_up(program, "apple")
    settled(program, "apple", reviewCount=3)
    time.sleep(0.3)
    assert view(program)["total"] == 2


PANEL = """
const panel = document.querySelector('[data-testid="vocabulary-panel"]');
return panel ? {kind: panel.dataset.panel,
                title: document.querySelector('[data-testid="vocabulary-panel-title"]').textContent,
                words: [...panel.querySelectorAll('[data-testid="vocabulary-review-word"]')].map((b) => b.textContent),
                card: panel.querySelector('[data-testid="vocabulary-word-card"]')?.innerText ?? null} : null;
"""


def panel(program):
    return program.js("translator", PANEL)


def open_tool(program, test_id):
    if not program.js("translator", "return !!document.querySelector('[data-testid=\"%s\"]')" % test_id):
        click(program, "vocabulary-tools-button")
    assert wait_until(lambda: program.js("translator", "return !!document.querySelector('[data-testid=\"%s\"]')"
                                         % test_id))
    click(program, test_id)


def close_panel(program):
    click(program, "vocabulary-panel-close")
    assert wait_until(lambda: panel(program) is None)


def test_the_review_panel_lists_the_words_and_the_export_writes_them_to_the_desktop(program, module_collector):
    settled(program, "river", reviewCount=1)
    open_tool(program, "vocabulary-review")
    shown = wait_until(lambda: (lambda p: p if p and p["words"] else None)(panel(program)))
    assert (shown["kind"], shown["title"], shown["words"]) == ("vocabulary", "Vocabulary", ["apple", "river"])
    assert wait_until(lambda: [e for e in module_collector.events()
                               if e.get("name") == "screen_view" and e["properties"] == {"name": "Vocabulary"}])

    program.js("translator", """
        [...document.querySelectorAll('[data-testid="vocabulary-review-word"]')].find((b) => b.textContent === 'apple').click();
        return null;""")
    card = wait_until(lambda: panel(program)["card"])
    assert "苹果" in card and "[Review Count] 3" in card and "[Last Review Time] " in card
    # Removed and put back from the panel: the count of words ends where it was.
    click(program, "vocabulary-word-toggle")
    assert wait_until(lambda: item(program, "apple") is None and view(program)["total"] == 1)
    click(program, "vocabulary-word-toggle")
    settled(program, "apple", reviewCount=3)
    assert wait_until(lambda: view(program)["total"] == 2)
    click(program, "vocabulary-dice")
    assert wait_until(lambda: panel(program)["words"] == ["apple", "river"])
    close_panel(program)

    open_tool(program, "vocabulary-export")
    exported = wait_until(lambda: list((program.home / "Desktop").glob("quolva-translator-collection-*.csv")))
    assert exported, list((program.home / "Desktop").iterdir())
    lines = exported[0].read_bytes().decode().split("\r\n")
    assert lines[0] == "word,reviewCount,description,updatedAt,createdAt,"
    assert [line.split(",")[0] for line in lines[1:3]] == ['"apple"', '"river"']
    assert wait_until(lambda: "CSV file saved on Desktop" in program.js(
        "translator", "return document.body.innerText"))


ARTICLE = """
const article = document.querySelector('[data-testid="vocabulary-article"]');
return article && {text: article.textContent,
        bold: [...article.querySelectorAll('b')].map((b) => [b.textContent, getComputedStyle(b).color, getComputedStyle(b).fontWeight]),
        writing: !!document.querySelector('[data-testid="vocabulary-writing"]'),
        insert: !!document.querySelector('[data-testid="vocabulary-insert"]')};
"""


def article(program):
    return program.js("translator", ARTICLE)


def test_big_bang_writes_a_story_from_the_50_most_reviewed_words_and_puts_it_into_the_input_box(program, service):
    words = [{"word": f"w{n:02d}", "reviewCount": 100 + n, "description": "", "updatedAt": "1", "createdAt": "1"}
             for n in range(1, 56)]
    program.js("translator", """
        const db = await window.__pageServices.browserDatabase();
        for (const item of %s) await db.vocabularyService.putItem(item);
        return null;""" % json.dumps(words))
    before = len(service.requests_to(PATH))
    open_tool(program, "vocabulary-big-bang")
    assert wait_until(lambda: (panel(program) or {}).get("kind") == "article")
    assert panel(program)["title"] == "Generate article"
    click(program, "vocabulary-write")

    request = service.wait_for_requests(PATH, before + 1)[before]
    prompt = "\n".join(m["content"] for m in json.loads(request["body"])["messages"])
    assert prompt.startswith(STORY_ROLE)
    assert "Only reply the result and nothing else. Write an insteresting story of no more than 160 words." in prompt
    assert prompt.endswith(":\n\n" + ",".join(f"w{n:02d}" for n in range(55, 5, -1)))

    done = wait_until(lambda: (lambda a: a if a and a["insert"] else None)(article(program)), timeout=15)
    assert done, article(program)
    story = "".join(STORY)
    assert done["text"] == story and not done["writing"]
    # Only the pieces that are words are bold, in #f40; the markup piece is shown as its characters.
    assert done["bold"] == [["w55", "rgb(255, 68, 0)", "700"], ["W54 ", "rgb(255, 68, 0)", "700"]]

    click(program, "vocabulary-insert")
    assert wait_until(lambda: panel(program) is None)
    marks = wait_until(lambda: program.js("translator", """
        return [...document.querySelectorAll('.quolva-editor-highlights mark.tarvik-hit-article')].map((m) => m.textContent);"""))
    assert marks == ["w55", "W54"]
    assert view(program)["editor"] == story
    # The article is translated with the translate action.
    translated = service.wait_for_requests(PATH, before + 2)[before + 1]
    assert json.loads(translated["body"])["messages"][-1]["content"].endswith("The end.")


def choose_type(program, caption):
    program.js("translator", """
        document.querySelector('[data-testid="vocabulary-article-type"]').click();
        return null;""")
    assert wait_until(lambda: program.js("translator", """
        const option = [...document.querySelectorAll('[role="option"]')].find((o) => o.textContent === %s);
        if (!option) return false;
        option.click();
        return true;""" % json.dumps(caption)))
    assert wait_until(lambda: program.js(
        "translator", "return document.querySelector('[data-testid=\"vocabulary-article-type\"]').value") == caption)


def test_changing_the_type_stops_the_article_being_written_and_clears_it(program, service):
    open_tool(program, "vocabulary-big-bang")
    assert wait_until(lambda: (panel(program) or {}).get("kind") == "article")
    choose_type(program, "A smooth poem")
    before = len(service.requests_to(PATH))
    click(program, "vocabulary-write")
    request = service.wait_for_requests(PATH, before + 1)[before]
    assert "a smooth poem" in json.loads(request["body"])["messages"][-1]["content"]
    assert wait_until(lambda: (lambda a: a and a["writing"] and "line 2" in a["text"])(article(program)))

    choose_type(program, "An insteresting story")
    # The poem would go on for 20 s: the server's write fails only once the client has gone.
    assert service.wait_closed(request["conn"], timeout=5) - request["at"] < 10
    cleared = article(program)
    assert (cleared["text"], cleared["writing"], cleared["insert"]) == ("", False, False)
    time.sleep(0.3)
    assert article(program)["text"] == ""
    close_panel(program)
