"""Native language detection through the page's command: the language's own
name, byte for byte, or "" when the text holds no language."""
import pytest

from support.program import ScriptError


@pytest.mark.parametrize("text,name", [
    ("The quick brown fox jumps over the lazy dog and keeps running through the forest.", "English"),
    ("今天天气很好，我们一起去公园散步吧。", "普通话"),
    ("Быстрая коричневая лиса прыгает через ленивую собаку и бежит дальше по лесу.", "Русский"),
    ("ଓଡ଼ିଶା ଭାରତର ଏକ ରାଜ୍ୟ। ଏହାର ରାଜଧାନୀ ଭୁବନେଶ୍ୱର ଅଟେ। ଓଡ଼ିଆ ଭାଷା ବହୁତ ପୁରୁଣା।", "\u0b13\u0b21\u0b3c\u0b3f\u0b06"),
    ("Oʻzbekiston Markaziy Osiyodagi davlat. Uning poytaxti Toshkent shahri hisoblanadi. "
     "Oʻzbek tili davlat tilidir va unda millionlab odamlar gaplashadi.", "O\u02bbzbekcha"),
    ("12345 !!!", ""),
    ("", ""),
])
def test_detect_lang_answers_the_native_name(program, text, name):
    assert program.invoke("translator", "detect_lang", {"text": text}) == name


def test_detect_lang_names_the_language_of_short_and_uncertain_texts(program):
    """The detector is unsure of these; its first-ranked language is answered all the same."""
    expected = {
        "Москва является столицей Российской Федерации и крупнейшим городом страны.": "Русский",
        "中华人民共和国是世界上人口最多的国家之一，首都是北京。": "普通话",
        "Hello": "English",
        "Bonjour": "Français",
        "Спасибо": "Русский",
        "谢谢": "普通话",
        "שלום": "עברית",
        "42 + 7 = 49?": "",
    }
    answers = [program.invoke("translator", "detect_lang", {"text": text}) for text in expected]
    assert dict(zip(expected, answers)) == expected


def test_detect_lang_answers_every_window(program):
    german = "Der schnelle braune Fuchs springt über den faulen Hund und läuft weiter durch den Wald."
    assert program.invoke("thumb", "detect_lang", {"text": german}) == "Deutsch"


def test_detect_lang_without_text_is_refused_by_the_dispatcher(program):
    with pytest.raises(ScriptError) as e:
        program.invoke("translator", "detect_lang", {"text": 7})
    assert str(e.value).startswith("invalid args `text` for command `detect_lang`")
