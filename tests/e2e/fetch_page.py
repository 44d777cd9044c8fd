"""Page scripts for streamed requests: run a fetch_stream from a window and
collect, in the order the page saw them, its events and its answer. Each
event keeps its payload as the page's JSON text (`raw`), whose member order
is what the page received."""
import json
import re
import time

STREAM = """
const id = %(id)s;
const log = [];
const t0 = performance.now();
const api = window.__QUOLVA__;
let chunks = 0;
const offStatus = await api.event.listen('fetch-stream-status-code', (e) => {
  if (e.payload.id === id) log.push({kind: 'status', payload: e.payload, raw: JSON.stringify(e.payload), at: performance.now() - t0});
});
const offChunk = await api.event.listen('fetch-stream-chunk', (e) => {
  if (e.payload.id !== id) return;
  log.push({kind: 'chunk', payload: e.payload, raw: JSON.stringify(e.payload), at: performance.now() - t0});
  if (!e.payload.done && ++chunks === %(abort_after)s) {
    log.push({kind: 'abort', at: performance.now() - t0});
    for (const payload of %(aborts)s) api.event.emit('abort-fetch-stream', payload);
  }
});
for (const payload of %(early_aborts)s) await api.event.emit('abort-fetch-stream', payload);
try {
  const answer = await api.core.invoke('fetch_stream', {id, url: %(url)s, optionsStr: %(options)s});
  log.push({kind: 'answer', value: answer, at: performance.now() - t0});
} catch (e) {
  log.push({kind: 'error', value: String(e), at: performance.now() - t0});
}
await offStatus();
await offChunk();
return log;
"""


def stream(program, url, options="{}", id="req-1", abort_after=0, aborts=None, early_aborts=(), window="translator"):
    """Runs one streamed request; answers the page's log of it."""
    script = STREAM % {
        "id": json.dumps(id), "url": json.dumps(url),
        "options": json.dumps(options if isinstance(options, str) else json.dumps(options)),
        "abort_after": abort_after, "aborts": json.dumps(list(aborts if aborts is not None else [{"id": id}])),
        "early_aborts": json.dumps(list(early_aborts)),
    }
    return program.js(window, script, timeout=60)


def kinds(log):
    return [e["kind"] for e in log]


def text(log):
    return "".join(e["payload"]["data"] for e in log if e["kind"] == "chunk")


TIMING = re.compile(r"^\[ttft\]\[native\] client=(\d+)ms headers=(\d+)ms first_chunk=(\d+|-)ms "
                    r"chunks=(\d+) total=(\d+)ms status=(\d+)$", re.M)


def timing_lines(program, count=1, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = TIMING.findall(program.stdout())
        if len(found) >= count:
            return found
        time.sleep(0.05)
    raise AssertionError(f"no timing line in {program.stdout()!r}")


def openai_at(server, path="/v1/chat/completions"):
    """Settings that send the OpenAI provider's requests to a loopback service and detect languages locally."""
    return {"provider": "OpenAI", "apiURL": server.url(""), "apiURLPath": path, "apiModel": "gpt-4o-mini",
            "apiKeys": "test-key", "languageDetectionEngine": "local"}


def write_config(home, config):
    path = home / ".config" / "com.quolva.translator" / "config.json"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(config))


def proxy_setting(port, protocol="HTTP", username="proxy-user", password="proxy-pass", no_proxy=None, enabled=True):
    setting = {"enabled": enabled, "protocol": protocol, "server": "127.0.0.1", "port": str(port),
               "basicAuth": {"username": username, "password": password}}
    if no_proxy is not None:
        setting["noProxy"] = no_proxy
    return setting
