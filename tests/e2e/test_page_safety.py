"""What a page may run and where its links lead, in the running program: the
pages' content-security policy refuses every script that is not the
program's own, and a click on a link never navigates the page or runs
script; http and https links open in the user's browser."""
import json
import time

from support.browser_home import browser_home
from support.sse_server import body
from support.x11 import geometry, role_window, wait_until

ATTACKS = """
const violations = [];
document.addEventListener('securitypolicyviolation', (e) => violations.push(e.effectiveDirective));
const inline = document.createElement('script');
inline.textContent = 'window.__inline = true;';
document.body.appendChild(inline);
const remote = document.createElement('script');
remote.src = %s;
remote.onload = () => { window.__remoteLoaded = true; };
document.body.appendChild(remote);
const handler = document.createElement('img');
handler.setAttribute('onerror', 'window.__handler = true;');
handler.src = 'data:,no image';
document.body.appendChild(handler);
let evaluated = false;
try { evaluated = eval('true'); } catch {}
let fetched = 'refused';
try { await fetch(%s); fetched = 'answered'; } catch {}
const frame = document.createElement('iframe');
frame.src = 'app://localhost/pages/dummy.html';
document.body.appendChild(frame);
const object = document.createElement('object');
object.data = 'app://localhost/pages/dummy.html';
document.body.appendChild(object);
await new Promise((r) => setTimeout(r, 1500));
return {
  ran: {inline: !!window.__inline, remote: !!window.__remote || !!window.__remoteLoaded,
        handler: !!window.__handler, eval: evaluated, fetch: fetched},
  violations: [...new Set(violations)].sort(),
};"""

# What the pages need still works: the component kit's style element (its
# colour variables), inline styles, and images from data: and blob: addresses
# (asset:// images have tests of their own).
PAGE_NEEDS = """
const pixel = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';
const width = (src) => new Promise((r) => {
  const img = new Image();
  img.onload = () => r(img.naturalWidth);
  img.onerror = () => r('refused');
  img.src = src;
});
const bytes = Uint8Array.from(atob(pixel), (c) => c.charCodeAt(0));
return {
  kitVariables: getComputedStyle(document.documentElement).getPropertyValue('--mantine-color-body').trim() !== '',
  frameBackground: getComputedStyle(document.querySelector('[data-page-frame]')).backgroundColor,
  dataImage: await width('data:image/png;base64,' + pixel),
  blobImage: await width(URL.createObjectURL(new Blob([bytes], {type: 'image/png'}))),
};"""


def test_a_page_runs_no_script_but_its_own_and_reaches_no_other_address(program, sse_server):
    sse_server.route("/remote.js", body(b"window.__remote = true;", headers=(("Content-Type", "text/javascript"),)))
    sse_server.route("/data", body(b"{}", headers=(("Content-Type", "application/json"),)))
    got = program.js("translator", ATTACKS % (json.dumps(sse_server.url("/remote.js")), json.dumps(sse_server.url("/data"))))
    assert got["ran"] == {"inline": False, "remote": False, "handler": False, "eval": False, "fetch": "refused"}
    assert {"script-src-elem", "script-src-attr", "connect-src", "frame-src", "object-src"} <= set(got["violations"]), got
    time.sleep(0.5)
    assert sse_server.requests == []
    # The page driver evaluates its scripts from the native side, which the policy does not govern.
    assert program.js("translator", "return 6 * 7") == 42
    assert program.js("translator", PAGE_NEEDS) == {"kitVariables": True, "frameBackground": "rgb(255, 255, 255)",
                                                     "dataImage": 1, "blobImage": 1}


# Each link in turn covers the whole page, so that a real click in the
# window's middle lands on it (on the element inside it, where there is one).
LINKS = [
    ("web", '<a href="https://example.test/page">web</a>'),
    ("nested", '<a href="http://example.test/nested"><span>inside</span></a>'),
    ("script", '<a href="javascript:window.__ran=true">script</a>'),
    ("nested script", '<a href="javascript:window.__ran=true"><b>bold</b></a>'),
    ("mail", '<a href="mailto:someone@example.test">mail</a>'),
    ("own page", '<a href="/pages/dummy.html">own page</a>'),
    ("data", '<a href="data:text/html,<script>window.__ran=true</script>">data</a>'),
]

COVER = """
document.querySelector('#quolva-link-test')?.remove();
const holder = document.createElement('div');
holder.id = 'quolva-link-test';
holder.innerHTML = %s;
const link = holder.firstElementChild;
link.style.cssText = 'position:fixed;inset:0;z-index:2147483647;display:block;background:#fff';
for (const inner of link.children) inner.style.cssText = 'position:absolute;inset:0';
document.body.appendChild(holder);
window.__clicks = (window.__clicks ?? 0);
document.addEventListener('click', () => { window.__clicks += 1; }, {capture: true, once: true});
return window.__clicks;"""


def test_a_link_click_opens_http_in_the_browser_and_nothing_else(launch, tmp_path, desktop):
    home, opened = browser_home(tmp_path)
    program = launch(home=home)
    program.wait_for_page("translator")
    wid = role_window(desktop, program.proc.pid, "translator")
    start = program.js("translator", "return location.href")
    for name, html in LINKS:
        clicks = program.js("translator", COVER % json.dumps(html))
        g = geometry(desktop, wid)
        desktop.xdotool("mousemove", str(g["x"] + g["width"] // 2), str(g["y"] + g["height"] // 2))
        desktop.xdotool("click", "1")
        assert wait_until(lambda: program.js("translator", "return window.__clicks") == clicks + 1), name
    lines = lambda: opened.read_text().splitlines() if opened.exists() else []
    assert wait_until(lambda: len(lines()) >= 2)
    time.sleep(1)
    assert program.js("translator", "return [location.href, window.__ran ?? false]") == [start, False]
    assert lines() == ["https://example.test/page", "http://example.test/nested"]
