"""The browser database as the real web view keeps it: the vocabulary export
lands byte for byte on the Desktop, and other file names there are refused."""
import json

EXPORT = """
const db = await window.__pageServices.browserDatabase();
for (const item of %s) await db.vocabularyService.putItem(item);
await db.exportCollection('quolva-translator-collection-1700000000000', await db.vocabularyService.listItems());
return null;"""


def test_the_vocabulary_export_writes_the_csv_on_the_desktop(program):
    desktop = program.home / "Desktop"
    desktop.mkdir()
    items = [
        {"word": "pear", "reviewCount": 1, "description": "green", "updatedAt": "1700000000002",
         "createdAt": "1700000000001"},
        {"word": "apple", "reviewCount": 3, "description": 'a "red" fruit, sweet — 苹果', "updatedAt": "1700000000004",
         "createdAt": "1700000000003"},
    ]
    program.js("translator", EXPORT % json.dumps(items))
    written = desktop / "quolva-translator-collection-1700000000000.csv"
    assert written.read_bytes() == (
        "word,reviewCount,description,updatedAt,createdAt,\r\n"
        '"apple","3","a ""red"" fruit, sweet — 苹果",\t1700000000004,"1700000000003",\r\n'
        '"pear","1","green",\t1700000000002,"1700000000001",\r\n'
    ).encode()
    refused = program.js("translator", """
        try { await window.__QUOLVA__.fs.writeTextFile('notes.csv', 'x', {baseDir: 'Desktop'}); return 'written'; }
        catch (e) { return String(e); }""")
    assert refused.startswith("forbidden path:")
    assert sorted(p.name for p in desktop.iterdir()) == [written.name]
