/*
 * Picks the speech model by scanning the text for an ideograph and, failing that, by matching the
 * language code; it also limits the speed.
 */
#include "tts/model_choice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace tts {
namespace {

bool is_ideograph(std::uint32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

// The code point that starts at text[i], advancing i past it. Only the
// lengths of well-formed sequences matter here: a stray byte counts as one.
std::uint32_t next_code_point(std::string_view text, std::size_t& i)
{
    auto lead = static_cast<unsigned char>(text[i++]);
    // The lead byte gives the number of continuation bytes and the first payload bits. E4 B8 AD
    // has two: c goes from 4 to 0x138 to 0x4E2D, which is_ideograph accepts.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    std::uint32_t c = more == 3 ? lead & 0x07u : more == 2 ? lead & 0x0Fu : more == 1 ? lead & 0x1Fu : lead;
    for (; more > 0 && i < text.size(); --more)
        c = c << 6 | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    return c;
}

} // namespace

base::Result<ModelKind> model_for_text(std::string_view text, std::string_view lang)
{
    // The text outranks the code: one ideograph in a text marked "en" still gives Zh.
    for (std::size_t i = 0; i < text.size();)
        if (is_ideograph(next_code_point(text, i)))
            return ModelKind::Zh;
    if (lang == "en")
        return ModelKind::En;
    static constexpr std::array<std::string_view, 4> chinese{"zh-Hans", "zh-Hant", "yue", "lzh"};
    if (std::find(chinese.begin(), chinese.end(), lang) != chinese.end())
        return ModelKind::Zh;
    return base::make_error("local TTS does not support language: " + std::string(lang));
}

// 3.0 becomes 2.0; a NaN fails the comparison in std::max and so becomes 0.1.
float clamp_speed(float rate) { return std::min(2.0f, std::max(0.1f, rate)); }

} // namespace tts
