"""Files dragged from another program onto a window: the drop reaches the
window's page as the shell's drag-and-drop event with the local paths, the
image among them becomes readable through the file-system plug-in while the
other file stays out of reach, and WebKit neither delivers the drop to the
page itself nor leaves the page for the file."""
import time

from support.file_drag import drag_files
from support.x11 import role_window, wait_until

LISTEN = """
window.__drops = [];
window.__domDrops = 0;
document.addEventListener('drop', () => { window.__domDrops += 1; }, true);
await window.__QUOLVA__.window.getCurrent().onDragDrop(async ({payload}) => {
  const fs = window.__QUOLVA__.fs;
  const reads = [];
  for (const path of payload.paths) {
    try {
      reads.push({size: (await fs.stat(path)).size, bytes: (await fs.readFile(path)).length});
    } catch (e) {
      reads.push({error: String(e)});
    }
  }
  window.__drops.push({paths: payload.paths, reads});
});
return null;
"""


def test_a_drop_names_the_files_and_admits_the_image_for_reading(program, desktop, tmp_path):
    image = tmp_path / "shot one.png"
    image.write_bytes(b"\x89PNG\r\n\x1a\n" + bytes(100))
    document = tmp_path / "paper.pdf"
    document.write_bytes(b"%PDF-1.4\n")
    program.js("translator", LISTEN)
    href = program.js("translator", "return location.href")

    drag_files(desktop, [image, document], role_window(desktop, program.proc.pid, "translator"))

    drops = wait_until(lambda: program.js("translator", "return window.__drops"))
    assert drops == [{"paths": [str(image), str(document)],
                      "reads": [{"size": 108, "bytes": 108}, {"error": f"forbidden path: {document}"}]}]
    time.sleep(0.3)
    assert program.js("translator", "return [window.__domDrops, location.href]") == [0, href]
