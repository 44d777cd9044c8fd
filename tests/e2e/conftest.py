import pytest

from support.collector import Collector
from support.desktop import Desktop
from support.fixture import FixtureWindow
from support.model_mirror import ModelMirrors, build_test_archives
from support.program import Program
from support.proxy_server import ProxyServer
from support.site_stand_in import SiteStandIn
from support.sse_server import SseServer
from support.test_ca import TestCA


@pytest.fixture(scope="session")
def desktop():
    d = Desktop()
    yield d
    d.close()


@pytest.fixture
def collector():
    c = Collector()
    yield c
    c.close()


@pytest.fixture(scope="module")
def module_collector():
    """As `collector`, for a program that the tests of a module share."""
    c = Collector()
    yield c
    c.close()


def _launcher(desktop, collector):
    """Starts programs on `desktop`; every program started is stopped after the test."""
    started = []

    def start(args=(), env=None, endpoints=None, home=None):
        eps = {"analytics": collector.url}
        eps.update(endpoints or {})
        p = Program(desktop, home=home, args=args, env=env, endpoints=eps).start()
        started.append(p)
        return p

    yield start
    for p in started:
        p.stop()


@pytest.fixture
def launch(desktop, collector):
    """Starts the program; every program started is stopped after the test."""
    yield from _launcher(desktop, collector)


@pytest.fixture(scope="session")
def bare_desktop():
    """Xvfb at 1920 x 1080 and a session bus, no window manager: windows land exactly where placed."""
    d = Desktop(window_manager=False, screen="1920x1080x24")
    yield d
    d.close()


@pytest.fixture
def launch_bare(bare_desktop, collector):
    """As `launch`, on the desktop without a window manager."""
    yield from _launcher(bare_desktop, collector)


@pytest.fixture
def program(launch):
    p = launch()
    p.wait_for_page("translator")
    return p


@pytest.fixture
def fixture_window(desktop):
    """Another application's window with a text input that reports what it received."""
    w = FixtureWindow(desktop)
    yield w
    w.close()


@pytest.fixture
def clipboard_manager(desktop):
    """A clipboard manager on the desktop: takes copies on SAVE_TARGETS and keeps them after their owner goes."""
    from support.clipboard_manager import ClipboardManager
    m = ClipboardManager(desktop)
    yield m
    m.close()


@pytest.fixture(scope="session")
def test_ca():
    """A certificate authority and a loopback server certificate; the program trusts it with SSL_CERT_FILE."""
    return TestCA()


@pytest.fixture
def sse_server():
    """A loopback service that streams server-sent events and logs each request it got."""
    s = SseServer()
    yield s
    s.close()


@pytest.fixture
def site_stand_in(test_ca):
    """Makes stand-ins for services at built-in https addresses: site_stand_in("a.example", ...) answers an
    HTTPS SseServer (`.server`) with a certificate for those names, reached through a proxy that tunnels
    every CONNECT to it (`.proxy_setting()`, `.tunnels`)."""
    made = []

    def make(*names):
        s = SiteStandIn(test_ca, names)
        made.append(s)
        return s

    yield make
    for s in made:
        s.close()


@pytest.fixture
def proxy_server():
    """A loopback proxy demanding Basic credentials proxy-user:proxy-pass; it logs each request it got."""
    p = ProxyServer()
    yield p
    p.close()


@pytest.fixture
def tray_host(desktop):
    """A tray on the test bus: a status-notifier watcher that programs register their icons with."""
    from support.tray_host import TrayHost
    h = TrayHost(desktop)
    yield h
    h.close()


@pytest.fixture(scope="session")
def model_archives(tmp_path_factory):
    """The test speech-model archives by name, whose digests the test build trusts."""
    return build_test_archives(tmp_path_factory.mktemp("model-archives"))


@pytest.fixture
def model_mirrors(test_ca):
    """Three loopback HTTPS mirrors of the speech models; each logs the requests it got."""
    m = ModelMirrors(test_ca)
    yield m
    m.close()
