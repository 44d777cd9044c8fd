"""The accessibility-context commands of the quick translator: on this desktop
the record carries only the pointer position, written as one compact object
with its keys in a fixed order."""
import pytest

RECORD = ('{"focusedText":"","focusedRole":"","selectedText":"","hoveredText":"","hoveredRole":"",'
          '"appName":"","appBundleId":"","mouseX":%d,"mouseY":%d,"paragraphs":[],"truncated":false}')


@pytest.mark.parametrize("x, y", [(640, 300), (0, 0), (1279, 1023)])
def test_both_readers_answer_the_record_at_the_pointer(program, desktop, x, y):
    program.invoke("translator", "show_quick_translator_window_command")
    program.wait_for_page("quick_translator")
    desktop.xdotool("mousemove", str(x), str(y))
    answers = program.js("quick_translator", """
        const invoke = window.__QUOLVA__.core.invoke;
        return [JSON.stringify(await invoke('read_ax_context_narrow')),
                JSON.stringify(await invoke('read_ax_context_wide'))];""")
    assert answers == [RECORD % (x, y)] * 2
