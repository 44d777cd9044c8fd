"""The benchmarks' first argument: the program to measure, by default the
test build's, which carries the page driver they drive the pages with."""
import os
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]


def add_program_argument(parser):
    parser.add_argument("program", nargs="?", default=os.environ.get("QUOLVA_EXECUTABLE"),
                        help="the program (default: $QUOLVA_EXECUTABLE, else build/test/src/quolva-translator)")


def program_path(parser, args):
    """The program as an absolute path (each program starts in its own HOME); a parser error when it cannot run."""
    program = Path(args.program or REPO / "build" / "test" / "src" / "quolva-translator").absolute()
    if not os.access(program, os.X_OK):
        parser.error(f"{program} is not an executable; build it first (see bench/README.md)")
    return program
