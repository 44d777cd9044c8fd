// Which speech model speaks a piece of text, and at what speed: any CJK
// ideograph in the text picks the Chinese and English model, otherwise the
// page's language code decides (whole codes, case-sensitive). Pure functions,
// used by the synthesis command before it asks for an engine.
#pragma once

#include "base/result.h"
#include "tts/model_files.h"

#include <string_view>

namespace tts {

// Zh when the text holds a character of U+3400..U+4DBF, U+4E00..U+9FFF,
// U+F900..U+FAFF or U+20000..U+2FA1F; else En for "en", Zh for "zh-Hans",
// "zh-Hant", "yue" and "lzh"; any other code fails as "local TTS does not
// support language: <lang>". The text is valid UTF-8 (it came as JSON).
base::Result<ModelKind> model_for_text(std::string_view text, std::string_view lang);

// The speed factor clamped to 0.1 .. 2.0, the lower bound applied first.
float clamp_speed(float rate);

} // namespace tts
