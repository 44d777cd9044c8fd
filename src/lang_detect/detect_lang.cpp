#include "lang_detect/detect_lang.h"

#include "base/utf8.h"

#include <cstdio>  // CLD2's header uses FILE without including it
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <climits>

namespace lang_detect {
namespace {

using CLD2::Language;

struct NamedLanguage {
    std::string_view name;
    Language detected;
};

const std::array<NamedLanguage, 69>& table()
{
    using namespace CLD2;
    static const std::array<NamedLanguage, 69> rows{{
        {"Esperanto", ESPERANTO},
        {"English", ENGLISH},
        {"Русский", RUSSIAN},
        {"普通话", CHINESE},
        {"Español", SPANISH},
        {"Português", PORTUGUESE},
        {"Italiano", ITALIAN},
        {"বাংলা", BENGALI},
        {"Français", FRENCH},
        {"Deutsch", GERMAN},
        {"Українська", UKRAINIAN},
        {"ქართული", GEORGIAN},
        {"العربية", ARABIC},
        {"हिन्दी", HINDI},
        {"日本語", JAPANESE},
        {"עברית", HEBREW},
        {"ייִדיש", YIDDISH},
        {"Polski", POLISH},
        {"አማርኛ", AMHARIC},
        {"Basa Jawa", JAVANESE},
        {"한국어", KOREAN},
        {"Bokmål", NORWEGIAN},
        {"Dansk", DANISH},
        {"Svenska", SWEDISH},
        {"Suomi", FINNISH},
        {"Türkçe", TURKISH},
        {"Nederlands", DUTCH},
        {"Magyar", HUNGARIAN},
        {"Čeština", CZECH},
        {"Ελληνικά", GREEK},
        {"Български", BULGARIAN},
        {"Беларуская", BELARUSIAN},
        {"मराठी", MARATHI},
        {"ಕನ್ನಡ", KANNADA},
        {"Română", ROMANIAN},
        {"Slovenščina", SLOVENIAN},
        {"Hrvatski", CROATIAN},
        {"Српски", SERBIAN},
        {"Македонски", MACEDONIAN},
        {"Lietuvių", LITHUANIAN},
        {"Latviešu", LATVIAN},
        {"Eesti", ESTONIAN},
        {"தமிழ்", TAMIL},
        {"Tiếng Việt", VIETNAMESE},
        {"اُردُو", URDU},
        {"ภาษาไทย", THAI},
        {"ગુજરાતી", GUJARATI},
        {"Oʻzbekcha", UZBEK},
        {"ਪੰਜਾਬੀ", PUNJABI},
        {"Azərbaycanca", AZERBAIJANI},
        {"Bahasa Indonesia", INDONESIAN},
        {"తెలుగు", TELUGU},
        {"فارسی", PERSIAN},
        {"മലയാളം", MALAYALAM},
        {"ଓଡ଼ିଆ", ORIYA},
        {"မြန်မာစာ", BURMESE},
        {"नेपाली", NEPALI},
        {"සිංහල", SINHALESE},
        {"ភាសាខ្មែរ", KHMER},
        {"Türkmençe", TURKMEN},
        {"Akan", AKAN},
        {"IsiZulu", ZULU},
        {"ChiShona", SHONA},
        {"Afrikaans", AFRIKAANS},
        {"Lingua Latina", LATIN},
        {"Slovenčina", SLOVAK},
        {"Català", CATALAN},
        {"Tagalog", TAGALOG},
        {"Հայերեն", ARMENIAN},
    }};
    return rows;
}

// Every Chinese answer is Mandarin, traditional script included; Akan covers
// its Twi dialect, which CLD2 tells apart.
Language named_as(Language language)
{
    switch (language) {
    case CLD2::CHINESE_T: return CLD2::CHINESE;
    case CLD2::TWI: return CLD2::AKAN;
    default: return language;
    }
}

std::string_view name_of(Language language)
{
    language = named_as(language);
    for (const auto& row : table())
        if (row.detected == language)
            return row.name;
    return {};
}

} // namespace

const std::array<std::string_view, 69>& language_names()
{
    static const auto names = [] {
        std::array<std::string_view, 69> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = table()[i].name;
        return out;
    }();
    return names;
}

std::string detect_lang(std::string_view text)
{
    // CLD2 reads multi-byte sequences without bounds checks, so it is only
    // given valid UTF-8 (all that JSON can carry); it takes an int length.
    if (text.size() > static_cast<std::size_t>(INT_MAX) || !base::is_valid_utf8(text))
        return {};
    Language ranked[3];
    int percents[3];
    double scores[3];
    int text_bytes = 0;
    bool is_reliable = false;
    // Best effort: the first-ranked language is the answer even when CLD2
    // finds it unreliable (short texts, single words); without the flag it
    // drops those and ranks nothing. A text without letters still ranks
    // UNKNOWN_LANGUAGE, which has no name.
    const CLD2::CLDHints no_hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::ExtDetectLanguageSummary(text.data(), static_cast<int>(text.size()), /*is_plain_text=*/true, &no_hints,
                                   CLD2::kCLDFlagBestEffort, ranked, percents, scores, /*resultchunkvector=*/nullptr,
                                   &text_bytes, &is_reliable);
    return std::string(name_of(ranked[0]));
}

} // namespace lang_detect
