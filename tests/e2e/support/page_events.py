"""Records named events as a page receives them, for tests that check what
the native side sent and in which order."""
import json
import time


def record(program, window, names):
    """Subscribes the window's page to `names`; returns once the subscriptions stand."""
    program.js(window, """
        window.__recorded = window.__recorded || [];
        for (const name of %s) {
          await window.__QUOLVA__.event.listen(name, (e) => window.__recorded.push([name, e.payload]));
        }
        return null;""" % json.dumps(list(names)))


def recorded(program, window):
    """Every recorded event so far: [name, payload] pairs in order of arrival."""
    return program.js(window, "return window.__recorded || []")


def wait_for(program, window, predicate, timeout=10):
    """The recorded events once `predicate` holds for them."""
    deadline = time.time() + timeout
    while True:
        seen = recorded(program, window)
        if predicate(seen):
            return seen
        if time.time() > deadline:
            raise AssertionError(f"the page of {window} saw only {seen!r}")
        time.sleep(0.05)
