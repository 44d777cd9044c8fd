"""Commands from a page: the dispatcher's answers, the access check, and the
bridge's refusal to serve frames or pages that are not the application's."""
import json

import pytest

from support.program import ScriptError


def test_update_result_before_any_check(program):
    assert program.invoke("translator", "get_update_result") == [False, None]


@pytest.mark.parametrize("command,error", [
    ("no_such_command", "Command no_such_command not found"),
    ("Get_Update_Result", "Command Get_Update_Result not found"),
    ("get_update_resul", "Command get_update_resul not found"),
])
def test_unknown_commands_are_refused(program, command, error):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", command)
    assert str(e.value) == error
    assert e.value.error_object


def test_fetch_stream_without_options_names_the_missing_key(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "fetch_stream", {"id": "1", "url": "http://127.0.0.1:9/"})
    assert str(e.value) == ("invalid args `optionsStr` for command `fetch_stream`: "
                            "command fetch_stream missing required key optionsStr")
    assert not e.value.error_object


def test_screenshot_with_a_text_coordinate_is_refused_with_the_type_mismatch(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "screenshot", {"x": "10", "y": 0})
    assert str(e.value).startswith("invalid args `x` for command `screenshot`: invalid type: string \"10\"")


def test_commands_answer_their_values(program):
    assert program.invoke("translator", "get_translator_window_always_on_top") is False
    assert program.invoke("translator", "recover_webview_visibility") is None
    assert program.invoke("translator", "finish_ocr") is None
    program.invoke("translator", "log_perf_line", {"line": "perf: a line from the page"})
    program.wait_for_output("perf: a line from the page\n")


def test_pin_event_from_the_page_sets_the_flag(program):
    program.js("translator", "await window.__QUOLVA__.event.emit('pinned-from-window-event', {pinned: true, extra: 1});")
    program.js("translator", "await new Promise(r => setTimeout(r, 300));")
    assert program.invoke("translator", "get_translator_window_always_on_top") is True
    # A payload without `pinned` is refused and changes nothing.
    program.js("translator", "await window.__QUOLVA__.event.emit('pinned-from-window-event', {other: false});")
    program.js("translator", "await new Promise(r => setTimeout(r, 300));")
    assert program.invoke("translator", "get_translator_window_always_on_top") is True


def test_shell_execute_is_refused_by_the_empty_scope(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "plugin:shell|execute", {"program": "sh", "args": ["-c", "true"]})
    assert str(e.value) == "program not allowed on the configured shell scope: sh"


@pytest.mark.parametrize("key", ["plugin:image|new", "plugin:image|from_bytes", "plugin:nothing|at_all"])
def test_keys_without_a_grant_are_refused_by_the_access_check(program, key):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", key)
    assert str(e.value) == f"Command {key} not allowed by ACL"
    assert e.value.error_object


def test_a_granted_command_without_a_body_is_not_found(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "plugin:fs|scope-app-index")
    assert str(e.value) == "Command plugin:fs|scope-app-index not found"


def test_events_reach_listening_pages_in_order(program):
    got = program.js("translator", """
        const seen = [];
        const un = await window.__QUOLVA__.event.listen('probe-event', (e) => seen.push(e.payload));
        for (let i = 0; i < 5; i++) await window.__QUOLVA__.event.emit('probe-event', {i});
        await new Promise(r => setTimeout(r, 300));
        await un();
        await window.__QUOLVA__.event.emit('probe-event', {i: 99});
        await new Promise(r => setTimeout(r, 200));
        return seen;""")
    assert got == [{"i": i} for i in range(5)]




def test_ending_one_listener_leaves_every_other_listener_of_the_page(program):
    # The page's handler ids and the native event ids are counted apart, so
    # dropping a listener by the wrong one would silence another listener.
    got = program.js("translator", """
        const ev = window.__QUOLVA__.event;
        const seen = [];
        const kept = [];
        for (let i = 0; i < 40; i++) kept.push(await ev.listen('probe-kept', () => seen.push(i)));
        for (let i = 0; i < 40; i++) await (await ev.listen('probe-dropped', () => seen.push('dropped')))();
        await ev.emit('probe-kept', null);
        await ev.emit('probe-dropped', null);
        await new Promise(r => setTimeout(r, 300));
        for (const un of kept) await un();
        return seen;""")
    assert got == list(range(40))
def test_calls_from_a_frame_get_no_answer(program):
    result = program.js("translator", """
        const frame = document.createElement('iframe');
        frame.srcdoc = `<script>
          const CALL = '\\u0000quolva-call:';
          parent.postMessage(CALL + JSON.stringify({id: 424242, cmd: 'get_update_result', args: {}}), '*');
          window.postMessage(CALL + JSON.stringify({id: 424243, cmd: 'get_update_result', args: {}}), '*');
        <\\/script>`;
        const replies = [];
        window.addEventListener('message', (e) => {
          if (typeof e.data !== 'string' || !e.data.startsWith('\\u0000quolva-reply:')) return;
          const { id } = JSON.parse(e.data.slice('\\u0000quolva-reply:'.length));
          if (id === 424242 || id === 424243) replies.push(e.data);
        });
        document.body.appendChild(frame);
        await new Promise(r => setTimeout(r, 1000));
        return {replies, hasApi: (() => { try { return !!frame.contentWindow.__QUOLVA__; } catch { return 'cross-origin'; } })()};
    """)
    assert result["replies"] == []


def test_navigation_away_is_refused_and_the_page_stays(program):
    before = program.js("translator", "return location.href")
    program.js("translator", "location.href = 'https://example.invalid/'; return null")
    program.js("translator", "await new Promise(r => setTimeout(r, 500)); return null")
    assert program.js("translator", "return location.href") == before
    assert program.invoke("translator", "get_update_result") == [False, None]


def test_page_emits_reach_other_pages_and_emit_to_reaches_only_its_window(program):
    program.wait_for_page("thumb")
    program.js("thumb", """
        window.__got = [];
        await window.__QUOLVA__.event.listen('cross-page', (e) => window.__got.push(['any', e.payload]));
        await window.__QUOLVA__.event.listen('cross-page', (e) => window.__got.push(['bound', e.payload]),
                                             {target: 'thumb'});
        return null;""")
    program.js("translator", """
        await window.__QUOLVA__.event.emit('cross-page', 'to everyone');
        await window.__QUOLVA__.event.emitTo('updater', 'cross-page', 'to the updater');
        await window.__QUOLVA__.event.emitTo('thumb', 'cross-page', 'to the thumb');
        return null;""")
    program.js("translator", "await new Promise(r => setTimeout(r, 400)); return null")
    got = program.js("thumb", "return window.__got")
    assert ["any", "to everyone"] in got and ["bound", "to everyone"] in got
    assert ["any", "to the thumb"] in got and ["bound", "to the thumb"] in got
    assert ["bound", "to the updater"] not in got


def test_an_emit_to_a_window_not_listening_yet_reaches_its_page_once_it_listens(program):
    # The lookup popup is built by the first text and loads its page while the
    # translator already sends it the answer: the newest one waits for it.
    program.js("translator", """
        await window.__QUOLVA__.event.emitTo('history', 'probe-held', 'older');
        await window.__QUOLVA__.event.emitTo('history', 'probe-held', 'newest');
        return null;""")
    program.invoke("translator", "show_history_window")
    program.wait_for_page("history")
    got = program.js("history", """
        const got = [];
        await window.__QUOLVA__.event.listen('probe-held', (e) => got.push(e.payload));
        await new Promise(r => setTimeout(r, 400));
        return got;""")
    assert got == ["newest"]


def test_a_window_outside_the_grants_reaches_only_the_program_commands(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("dummy", "plugin:app|name")
    assert str(e.value) == "Command plugin:app|name not allowed by ACL"
    assert program.invoke("dummy", "get_update_result") == [False, None]
    assert program.invoke("translator", "plugin:app|name") == "Quolva Translator"


# A text cut between the two halves of an emoji carries a lone half.
@pytest.mark.parametrize("cut,read", [
    ("abc \ud800 def", "abc \ufffd def"),
    ("\ude00 trailing half first", "\ufffd trailing half first"),
    ("cut at the end \ud83d", "cut at the end \ufffd"),
    ("whole \ud83d\ude00 pair", "whole \U0001F600 pair"),
])
def test_a_lone_surrogate_is_read_as_a_replacement_character(program, cut, read):
    assert isinstance(program.invoke("translator", "detect_lang", {"text": cut}), str)
    program.invoke("translator", "log_perf_line", {"line": "perf: " + cut})
    program.wait_for_output(f"perf: {read}\n")


@pytest.mark.parametrize("thread,error", [
    ("gui", "deliberate body failure"),
    ("task", "the command __test_panic_in_body ended without an answer"),
])
def test_a_body_that_panics_still_answers_its_call(program, collector, thread, error):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "__test_panic_in_body", {"message": "deliberate body failure", "thread": thread})
    assert str(e.value) == error
    assert collector.wait_for("panic")["properties"]["info"].startswith("deliberate body failure (")
    program.wait_for_output("panicked at", stream="stderr")
    assert program.invoke("translator", "get_update_result") == [False, None]
