import pytest

from support.collector import Collector
from support.desktop import Desktop
from support.fixture import FixtureWindow
from support.program import Program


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


@pytest.fixture
def launch(desktop, collector):
    """Starts the program; every program started is stopped after the test."""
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
