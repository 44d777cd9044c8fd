"""Local speech through the page's command, with the speech models coming from
loopback HTTPS mirrors that the program trusts through a test authority: the
first use of a model downloads, verifies and installs it with progress events,
later uses only synthesise; failing mirrors are skipped in order; concurrent
requests share one download per model; texts that cannot be spoken never
reach a mirror; a damaged model fails a probe process instead of the
program and is downloaded anew; the speech libraries are read only once
something is spoken."""
import base64
import itertools
import os
import shutil
import signal
import struct
import threading
import time
from collections import namedtuple
from pathlib import Path

import pytest

from fetch_page import proxy_setting, write_config
from support import page_events
from support import program as program_module
from support.model_mirror import EN, ZH
from support.program import IDENTIFIER, ScriptError

import make_tiny_models  # noqa: E402 (support.model_mirror puts tests/tts_models on the path)

EVENT = "tts-download-progress"
KEYS = ["lang", "downloaded", "total", "bytesPerSecond", "phase", "message"]


@pytest.fixture
def speaking(launch, model_mirrors, test_ca, tmp_path):
    """A program whose mirrors are the loopback ones, listening for the progress events."""
    def start(config=None, home=None):
        if config is not None:
            home = tmp_path / "home"
            write_config(home, config)
        p = launch(env={"SSL_CERT_FILE": str(test_ca.ca_file)}, endpoints=model_mirrors.endpoints(), home=home)
        p.wait_for_page("translator")
        page_events.record(p, "translator", [EVENT])
        return p
    return start


def model_root(program):
    return root_under(program.home)


def root_under(home):
    return home / ".local" / "share" / IDENTIFIER / "tts"


Model = namedtuple("Model", "name write label text lang rate")
MODELS = {
    ZH: Model(make_tiny_models.MELO_NAME, make_tiny_models.write_melo, "zh", "你好", "zh-Hans", 44100),
    EN: Model(make_tiny_models.KOKORO_NAME, make_tiny_models.write_kokoro, "en", "Hello world.", "en", 24000),
}
SPEECH_LIBRARIES = ["libonnxruntime.so", "libsherpa-onnx-c-api.so"]


def speak(program, text, lang, rate=1.0):
    return program.invoke("translator", "synthesize_local_tts", {"text": text, "lang": lang, "rate": rate})


def sample_rate(answer):
    wav = base64.b64decode(answer, validate=True)
    assert wav[:4] == b"RIFF" and wav[8:12] == b"WAVE" and len(wav) > 44 + 1000
    return struct.unpack_from("<I", wav, 24)[0]


def progress(program):
    return [payload for name, payload in page_events.recorded(program, "translator") if name == EVENT]


def key_orders(program):
    """The keys of each recorded payload in the order the page received them
    (the test driver's answer does not keep the order of object keys)."""
    return program.js("translator", "return (window.__recorded || []).map(([, p]) => Object.keys(p))")


def phases(records):
    return [r["phase"] for r in records]


def expect_one_download(records, lang, size):
    """The records of one successful download from the first mirror."""
    assert {r["lang"] for r in records} == {lang}
    assert phases(records)[-2:] == ["extracting", "ready"]
    downloading = records[:-2]
    assert phases(downloading) == ["downloading"] * len(downloading)
    assert downloading[0]["downloaded"] == 0 and downloading[0]["bytesPerSecond"] == 0
    assert downloading[-1]["downloaded"] == size
    assert all(r["total"] == size and r["message"] is None for r in records)
    assert records[-1]["downloaded"] == size and records[-1]["bytesPerSecond"] == 0


def test_first_use_of_each_model_downloads_it_and_later_uses_do_not(speaking, model_mirrors, model_archives):
    for archive in (ZH, EN):
        model_mirrors.serve(0, archive, model_archives[archive])
    program = speaking()

    assert sample_rate(speak(program, "你好 hello", "en")) == 44100
    zh = progress(program)
    expect_one_download(zh, "zh", len(model_archives[ZH]))
    assert sample_rate(speak(program, "Hello world.", "en")) == 24000
    both = progress(program)
    expect_one_download(both[len(zh):], "en", len(model_archives[EN]))

    root = model_root(program)
    assert sorted(p.name for p in root.iterdir()) == ["kokoro-en-v0_19", "vits-melo-tts-zh_en"]
    assert [r["path"] for r in model_mirrors.requests()] == ["/sherpa/tts/" + ZH, "/sherpa/tts/" + EN]
    assert all(r["method"] == "GET" for r in model_mirrors.requests())

    assert sample_rate(speak(program, "今天天气很好", "zh-Hans")) == 44100
    assert sample_rate(speak(program, "This is a test.", "en", rate=2)) == 24000
    assert len(model_mirrors.requests()) == 2
    assert progress(program) == both
    assert key_orders(program) == [KEYS] * len(both)


def test_failing_mirrors_are_skipped_and_each_attempt_reports_from_zero(speaking, model_mirrors, model_archives):
    # Mirror 1 answers 404 (nothing is routed there), mirror 2 another archive.
    model_mirrors.serve(1, ZH, model_archives[EN])
    model_mirrors.serve(2, ZH, model_archives[ZH])
    program = speaking()

    assert sample_rate(speak(program, "中文", "en")) == 44100
    records = progress(program)
    assert [(r["phase"], r["downloaded"]) for r in records] == [
        ("downloading", 0), ("downloading", len(model_archives[EN])),
        ("downloading", 0), ("downloading", len(model_archives[ZH])),
        ("extracting", len(model_archives[ZH])), ("ready", len(model_archives[ZH]))]
    assert [len(model_mirrors.requests(i)) for i in range(3)] == [1, 1, 1]
    assert not list(model_root(program).glob("*.part"))


def test_when_every_mirror_fails_the_last_error_is_answered_once(speaking, model_mirrors, model_archives):
    model_mirrors.serve(1, ZH, b"not the archive")
    model_mirrors.serve(2, ZH, b"", status=500, reason="Internal Server Error")
    program = speaking()

    with pytest.raises(ScriptError) as failure:
        speak(program, "你好", "zh-Hans")
    expected = (f"download zh TTS model: {model_mirrors.url(2, ZH)}: "
                "server returned an error: HTTP status 500 Internal Server Error")
    assert failure.value.text == expected and not failure.value.error_object
    records = page_events.wait_for(program, "translator", lambda seen: seen and seen[-1][1]["phase"] == "error")
    errors = [p for _, p in records if p["phase"] == "error"]
    assert errors == [{"lang": "zh", "downloaded": 0, "total": 0, "bytesPerSecond": 0, "phase": "error",
                       "message": expected}]
    assert key_orders(program)[-1] == KEYS
    assert [len(model_mirrors.requests(i)) for i in range(3)] == [1, 1, 1]
    assert sorted(p.name for p in model_root(program).iterdir()) == []


def test_downloads_go_through_the_proxy_of_the_settings(speaking, model_mirrors, model_archives, proxy_server):
    model_mirrors.serve(0, ZH, model_archives[ZH])
    program = speaking({"proxy": proxy_setting(proxy_server.port)})

    assert sample_rate(speak(program, "你好", "zh-Hans")) == 44100
    (seen,) = proxy_server.to_loopback()
    assert seen["method"] == "CONNECT" and seen["target"] == f"127.0.0.1:{model_mirrors.servers[0].port}"
    auth = "Basic " + base64.b64encode(b"proxy-user:proxy-pass").decode()
    assert [v for n, v in seen["headers"] if n.lower() == "proxy-authorization"] == [auth]
    assert [r["path"] for r in model_mirrors.requests()] == ["/sherpa/tts/" + ZH]


def test_concurrent_requests_share_one_download_per_model_in_turn(speaking, model_mirrors, model_archives):
    for archive in (ZH, EN):
        model_mirrors.serve(0, archive, model_archives[archive], pieces=8, delay=0.15)
    program = speaking()

    answers = program.js("translator", """
        const speak = (text, lang) => window.__QUOLVA__.core.invoke('synthesize_local_tts', {text, lang, rate: 1});
        return await Promise.all([speak('你好世界', 'zh-Hans'), speak('Hello world.', 'en'),
                                  speak('你好世界', 'zh-Hans')]);""", timeout=60)
    assert answers[0] == answers[2]
    assert sample_rate(answers[0]) == 44100 and sample_rate(answers[1]) == 24000

    requests = model_mirrors.requests(0)
    assert sorted(r["path"] for r in requests) == sorted(["/sherpa/tts/" + ZH, "/sherpa/tts/" + EN])
    first, second = sorted(requests, key=lambda r: r["at"])
    first_archive = first["path"].rsplit("/", 1)[1]
    assert second["at"] >= model_mirrors.finished[(0, first_archive)][0], "the downloads overlapped"
    langs = [lang for lang, _ in itertools.groupby(r["lang"] for r in progress(program))]
    assert sorted(langs) == ["en", "zh"], "the records of the two downloads interleaved"
    assert phases(progress(program)).count("ready") == 2


@pytest.mark.parametrize("text,lang,error", [
    (" \u3000", "en", "no speakable text"),
    ("\t\n\u00a0", "fr", "no speakable text"),
    ("hello", "zh", "local TTS does not support language: zh"),
    ("hello", " en", "local TTS does not support language:  en"),
])
def test_unspeakable_requests_never_reach_a_mirror(speaking, model_mirrors, text, lang, error):
    program = speaking()
    with pytest.raises(ScriptError) as failure:
        speak(program, text, lang)
    assert failure.value.text == error
    assert model_mirrors.requests() == [] and progress(program) == []
    assert not model_root(program).exists()


def replace(name, data):
    return lambda folder: (folder / name).write_bytes(data)


def drop_metadata(folder):
    make_tiny_models.save_model(folder / "model.onnx", make_tiny_models.melo_graph(), {})


# Each of these ends the process that creates the engine (status 255 or 1), or
# makes the library throw.
DAMAGED = [
    pytest.param(ZH, replace("tokens.txt", b"_ 0\na b c\n"), id="malformed-tokens-line"),
    pytest.param(ZH, replace("lexicon.txt", "你 n i 3\n".encode()), id="malformed-lexicon-line"),
    pytest.param(EN, replace("voices.bin", b"0123456789"), id="ten-byte-voices"),
    pytest.param(ZH, drop_metadata, id="model-without-metadata"),
    pytest.param(EN, replace("espeak-ng-data/phondata", bytes(64)), id="damaged-phondata"),
    pytest.param(ZH, replace("model.onnx", b"this is not an onnx graph"), id="garbage-model"),
]


@pytest.mark.parametrize("archive,damage", DAMAGED)
def test_a_damaged_model_fails_to_load_is_set_aside_and_downloaded_anew(speaking, model_mirrors, model_archives,
                                                                        tmp_path, archive, damage):
    model = MODELS[archive]
    home = tmp_path / "home"
    folder = root_under(home) / model.name
    model.write(folder)
    damage(folder)
    model_mirrors.serve(0, archive, model_archives[archive])
    program = speaking(home=home)

    with pytest.raises(ScriptError) as failure:
        speak(program, model.text, model.lang)
    assert failure.value.text == f"failed to load {model.label} TTS model"
    assert program.alive()
    assert model_mirrors.requests() == []
    assert sorted(p.name for p in model_root(program).iterdir()) == [model.name + ".broken"]

    assert sample_rate(speak(program, model.text, model.lang)) == model.rate
    assert [r["path"] for r in model_mirrors.requests()] == ["/sherpa/tts/" + archive]
    assert sorted(p.name for p in model_root(program).iterdir()) == [model.name, model.name + ".broken"]


def probe_processes(root):
    """The ids of the speech-model probes running on the models under `root`."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            args = (entry / "cmdline").read_bytes().split(b"\0")
        except (OSError, ValueError):
            continue
        if b"--probe-speech-model" in args and os.fsencode(root) in args:
            found.append(int(entry.name))
    return found


def test_a_probe_killed_from_outside_fails_its_request_and_the_model_stays(speaking, model_mirrors, tmp_path):
    model = MODELS[EN]
    home = tmp_path / "home"
    folder = root_under(home) / model.name
    model.write(folder)
    # Engine creation blocks on opening a FIFO until someone writes to it:
    # the probe waits there to be killed.
    phondata = folder / "espeak-ng-data" / "phondata"
    good_phondata = phondata.read_bytes()
    phondata.unlink()
    os.mkfifo(phondata, 0o600)
    program = speaking(home=home)

    answers = []
    request = threading.Thread(target=lambda: answers.append(_answer_or_error(program, model)))
    request.start()
    deadline = time.time() + 20
    while not (probes := probe_processes(root_under(home))) and time.time() < deadline:
        time.sleep(0.05)
    assert len(probes) == 1, "no probe of the model was seen"
    os.kill(probes[0], signal.SIGTERM)
    request.join(timeout=20)

    (failure,) = answers
    assert isinstance(failure, ScriptError) and not failure.error_object
    assert failure.text == f"failed to load {model.label} TTS model: the model check ended by signal 15"
    assert program.alive()
    assert sorted(p.name for p in model_root(program).iterdir()) == [model.name]
    assert phondata.is_fifo()

    # The kept model is the one the next request loads: nothing is downloaded.
    phondata.unlink()
    phondata.write_bytes(good_phondata)
    assert sample_rate(speak(program, model.text, model.lang)) == model.rate
    assert model_mirrors.requests() == []


def _answer_or_error(program, model):
    try:
        return speak(program, model.text, model.lang)
    except ScriptError as e:
        return e


def mapped_speech_libraries(program):
    maps = Path(f"/proc/{program.proc.pid}/maps").read_text()
    return [name for name in SPEECH_LIBRARIES if "/" + name in maps]


def test_the_speech_libraries_are_read_only_once_something_is_spoken(speaking, model_mirrors, model_archives):
    model_mirrors.serve(0, ZH, model_archives[ZH])
    program = speaking()
    program.wait_for_page("thumb")
    assert mapped_speech_libraries(program) == []

    assert sample_rate(speak(program, "你好", "zh-Hans")) == 44100
    assert mapped_speech_libraries(program) == SPEECH_LIBRARIES


def test_without_the_speech_library_speaking_is_a_clear_error_and_the_model_stays(launch, tmp_path, monkeypatch):
    alone = tmp_path / "alone"
    alone.mkdir()
    executable = alone / "quolva-translator"
    try:
        os.link(program_module.EXECUTABLE, executable)
    except OSError:
        shutil.copy2(program_module.EXECUTABLE, executable)
    monkeypatch.setattr(program_module, "EXECUTABLE", str(executable))
    home = tmp_path / "home"
    folder = root_under(home) / make_tiny_models.MELO_NAME
    make_tiny_models.write_melo(folder)
    program = launch(home=home)
    program.wait_for_page("translator")

    with pytest.raises(ScriptError) as failure:
        speak(program, "你好", "zh-Hans")
    assert failure.value.text == ("failed to load zh TTS model: the speech library could not be loaded: "
                                  "libsherpa-onnx-c-api.so: cannot open shared object file: No such file or directory")
    assert program.alive()
    assert sorted(p.name for p in root_under(home).iterdir()) == [make_tiny_models.MELO_NAME]
