/*
 * Checks that a text is answered with the name of its language in that language, or with an empty
 * string when none can be told. A table of samples goes through detect_lang directly, further
 * tests pin the list of names it can draw on, and the last one takes the same question through the
 * command table, argument decoding and command body. The names are compared byte for byte, so the
 * exact code points matter.
 */
#include "lang_detect/detect_lang.h"

#include "main/arg_decode.h"
#include "main/command_bodies.h"
#include "main/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One row of the table: `name` becomes part of the test's name, and `expected` is the native name
// or empty.
struct Sample {
    const char* name;
    const char* expected;
    // A C string ends at its first NUL, so text that contains NUL characters has a test of its own
    // below.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing sample by its name
// instead of dumping the struct's bytes.
void PrintTo(const Sample& c, std::ostream* os) { *os << c.name; }

class DetectLang : public testing::TestWithParam<Sample> {};

TEST_P(DetectLang, AnswersTheNativeName)
{
    EXPECT_EQ(lang_detect::detect_lang(GetParam().text), GetParam().expected);
}

// The lambda at the end names each test after its sample, so names must be unique and made of
// letters and digits only. Simplified and Traditional Chinese share one answer. The samples from
// "Nothing" on expect an empty answer: they hold no letters or, in "NotUtf8", bytes that break
// UTF-8, where one bad byte outweighs the otherwise clear German.
INSTANTIATE_TEST_SUITE_P(
    Languages, DetectLang,
    testing::Values(
        Sample{"English", "English",
               "The quick brown fox jumps over the lazy dog and keeps running through the forest."},
        Sample{"Russian", "Русский", "Быстрая коричневая лиса прыгает через ленивую собаку и бежит дальше по лесу."},
        Sample{"Ukrainian", "Українська", "Швидка руда лисиця стрибає через ледачого пса і біжить далі лісом."},
        Sample{"SimplifiedChinese", "普通话", "今天天气很好，我们一起去公园散步吧。"},
        Sample{"TraditionalChinese", "普通话", "今天天氣很好，我們一起去公園散步吧。這裡的風景非常漂亮。"},
        Sample{"Japanese", "日本語", "今日はとても良い天気ですね。一緒に公園を散歩しましょう。"},
        Sample{"Korean", "한국어", "오늘은 날씨가 정말 좋네요. 같이 공원에 산책하러 갈까요?"},
        Sample{"Spanish", "Español",
               "El rápido zorro marrón salta sobre el perro perezoso y sigue corriendo por el bosque."},
        Sample{"French", "Français",
               "Le renard brun rapide saute par-dessus le chien paresseux et continue de courir dans la forêt."},
        Sample{"German", "Deutsch",
               "Der schnelle braune Fuchs springt über den faulen Hund und läuft weiter durch den Wald."},
        Sample{"Italian", "Italiano",
               "La volpe marrone veloce salta sopra il cane pigro e continua a correre nel bosco."},
        Sample{"Portuguese", "Português",
               "A rápida raposa marrom pula sobre o cão preguiçoso e continua correndo pela floresta."},
        Sample{"Arabic", "العربية", "الثعلب البني السريع يقفز فوق الكلب الكسول ويواصل الركض عبر الغابة."},
        Sample{"Hindi", "हिन्दी", "तेज़ भूरी लोमड़ी आलसी कुत्ते के ऊपर कूदती है और जंगल में दौड़ती रहती है।"},
        Sample{"Hebrew", "עברית", "השועל החום המהיר קופץ מעל הכלב העצלן וממשיך לרוץ ביער."},
        Sample{"Thai", "ภาษาไทย", "สุนัขจิ้งจอกสีน้ำตาลกระโดดข้ามสุนัขขี้เกียจและวิ่งต่อไปในป่า"},
        Sample{"Greek", "Ελληνικά",
               "Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο και συνεχίζει να τρέχει στο δάσος."},
        Sample{"Turkish", "Türkçe",
               "Hızlı kahverengi tilki tembel köpeğin üzerinden atlar ve ormanda koşmaya devam eder."},
        Sample{"Polish", "Polski", "Szybki brązowy lis przeskakuje nad leniwym psem i biegnie dalej przez las."},
        Sample{"Dutch", "Nederlands", "De snelle bruine vos springt over de luie hond en rent verder door het bos."},
        Sample{"Vietnamese", "Tiếng Việt",
               "Con cáo nâu nhanh nhẹn nhảy qua con chó lười và tiếp tục chạy trong rừng."},
        Sample{"Odia", "ଓଡ଼ିଆ", "ଓଡ଼ିଶା ଭାରତର ଏକ ରାଜ୍ୟ। ଏହାର ରାଜଧାନୀ ଭୁବନେଶ୍ୱର ଅଟେ। ଓଡ଼ିଆ ଭାଷା ବହୁତ ପୁରୁଣା।"},
        Sample{"Uzbek", "Oʻzbekcha",
               "Oʻzbekiston Markaziy Osiyodagi davlat. Uning poytaxti Toshkent shahri hisoblanadi. "
               "Oʻzbek tili davlat tilidir va unda millionlab odamlar gaplashadi."},
        Sample{"Georgian", "ქართული", "საქართველო არის ქვეყანა კავკასიაში. მისი დედაქალაქი თბილისია."},
        Sample{"Armenian", "Հայերեն", "Հայաստանը երկիր է Հարավային Կովկասում։ Նրա մայրաքաղաքը Երևանն է։"},
        Sample{"Swedish", "Svenska", "Den snabba bruna räven hoppar över den lata hunden och springer vidare genom skogen."},
        Sample{"Finnish", "Suomi", "Nopea ruskea kettu hyppää laiskan koiran yli ja jatkaa juoksemista metsän läpi."},
        // Found only with CLD2's full tables.
        Sample{"Shona", "ChiShona",
               "Mwana wangu ari kuenda kuchikoro mangwanani ega ega nekuti anoda kudzidza zvakawanda nezvenyika yedu."},
        Sample{"Zulu", "IsiZulu",
               "Ngiyabonga kakhulu ngokungisiza namuhla, ngizokubona kusasa ekuseni uma sekuphumile ilanga."},
        Sample{"Turkmen", "Türkmençe", "Türkmenistan Merkezi Aziýada ýerleşýän döwlet. Onuň paýtagty Aşgabat şäheridir."},
        Sample{"Akan", "Akan", "Me din de Kofi na mefiri Ghana. Meda wo ase paa sɛ woaba ha nnɛ."},
        Sample{"Esperanto", "Esperanto",
               "Esperanto estas planlingvo kreita de Zamenhof por faciligi la internacian komunikadon inter homoj."},
        Sample{"Afrikaans", "Afrikaans",
               "Afrikaans is 'n Wes-Germaanse taal wat hoofsaaklik in Suid-Afrika en Namibië gepraat word."},
        Sample{"Latin", "Lingua Latina",
               "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani, tertiam Celtae."},
        // CLD2 finds these unreliable (short, or a single word); the first-ranked
        // language is the answer all the same.
        Sample{"RussianSentence", "Русский",
               "Москва является столицей Российской Федерации и крупнейшим городом страны."},
        Sample{"ChineseSentence", "普通话", "中华人民共和国是世界上人口最多的国家之一，首都是北京。"},
        Sample{"EnglishWord", "English", "Hello"},
        Sample{"FrenchWord", "Français", "Bonjour"},
        Sample{"RussianWord", "Русский", "Спасибо"},
        Sample{"ChineseWord", "普通话", "谢谢"},
        Sample{"HebrewWord", "עברית", "שלום"},
        Sample{"Nothing", "", ""},
        Sample{"DigitsAndPunctuation", "", "12345 !!!"},
        Sample{"WhiteSpace", "", " \t\r\n  "},
        Sample{"AsciiSymbolsOnly", "", "1+1=2; (3*4)/5 -- [6] {7} <8> ???"},
        Sample{"NotUtf8", "", "Der schnelle braune Fuchs \xFF springt \xC3 \xE4\xB8"}),
    [](const auto& info) { return std::string(info.param.name); });

// GoogleTest registers the table's tests under "Languages/DetectLang", so this plain test does not
// clash with that suite.
TEST(DetectLang, ReadsTheWholeTextPastANulCharacter)
{
    // The length has to be given, as the constructor would otherwise stop at the leading NUL and
    // leave an empty text. It counts bytes: 35 up to the second NUL, 1 for that NUL and 41 after
    // it, with ü and ä taking two each, make 77. A change to the sentence needs a new count.
    const std::string text("\0Der schnelle braune Fuchs springt \0 über den faulen Hund und läuft weiter.", 77);
    EXPECT_EQ(lang_detect::detect_lang(text), "Deutsch");
}

TEST(LanguageNames, AreSixtyNineDistinctNativeNamesOfFourToTwentySevenBytes)
{
    const auto& names = lang_detect::language_names();
    // The set drops duplicates, so a name entered twice in place of another would bring the count
    // down to 68.
    std::set<std::string_view> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 69u);
    for (auto name : names) {
        // The limits are UTF-8 bytes, not characters: 普通话 has three characters and nine bytes.
        EXPECT_GE(name.size(), 4u) << name;
        EXPECT_LE(name.size(), 27u) << name;
    }
    // Samples of the order at the front, inside and at the end, so an inserted or moved name shows
    // up here even when the set of names is unchanged.
    EXPECT_EQ(names.front(), "Esperanto");
    EXPECT_EQ(names[3], "普通话");
    EXPECT_EQ(names[21], "Bokmål");
    EXPECT_EQ(names.back(), "Հայերեն");
}

TEST(LanguageNames, KeepTheirExactCodePoints)
{
    const auto& names = lang_detect::language_names();
    // Compares bytes without Unicode normalization, so a name that looks the same but is composed
    // differently is not found.
    auto has = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // Odia: U+0B13 U+0B21 U+0B3C U+0B3F U+0B06, the nukta as its own code point.
    EXPECT_TRUE(has("\u0B13\u0B21\u0B3C\u0B3F\u0B06"));
    // The second character is U+02BB, the turned comma letter, not an ASCII apostrophe.
    EXPECT_TRUE(has("O\u02BBzbekcha"));
    // The vowel marks U+064F are part of the name.
    EXPECT_TRUE(has("\u0627\u064F\u0631\u062F\u064F\u0648"));
    // Two separate yods followed by the point U+05B4, not a ligature.
    EXPECT_TRUE(has("\u05D9\u05D9\u05B4\u05D3\u05D9\u05E9"));
    // Here the accented vowels are the precomposed letters, unlike the Odia name above.
    EXPECT_TRUE(has("Ti\u1EBFng Vi\u1EC7t"));
    // U+0B5C is the single-character form of U+0B21 U+0B3C. It looks the same on screen, but a
    // comparison with the two-character form fails.
    for (auto name : names)
        EXPECT_EQ(name.find("\u0B5C"), std::string_view::npos) << "no precomposed Odia letter";
}

TEST(DetectLangCommand, AnswersTheNameAsAJsonString)
{
    const quolva::Command* command = nullptr;
    // Iterates by reference, so the pointer kept is to the table's entry and not to a loop
    // variable that is gone after the loop.
    for (const auto& c : quolva::commands())
        if (c.name == "detect_lang")
            command = &c;
    ASSERT_NE(command, nullptr);
    auto args = quolva::decode_args(*command, {{"text", "Der schnelle braune Fuchs springt über den faulen Hund."}});
    ASSERT_TRUE(args.ok()) << args.error();
    // The body gets its input from the decoded `args`, so the invocation carries an empty object.
    // The answer is the body's return value, which is why the callback can ignore what it is
    // given.
    shell::ipc::Invocation invocation("detect_lang", nlohmann::json::object(), "translator", [](const auto&) {});
    auto answer = quolva::body_of("detect_lang")(quolva::CommandCall{invocation, *args});
    ASSERT_TRUE(answer.ok()) << answer.error();
    // The answer has to be a JSON string holding the name, not an object around it.
    EXPECT_EQ(*answer, nlohmann::ordered_json("Deutsch"));
}

} // namespace
