/*
 * Builds the configuration of a speech engine from a model folder and asks the sherpa-onnx library
 * to create the engine. engine_settings gathers the paths as owned UTF-8 text, c_config points the
 * C record into them, and create_engine keeps both alive around the library call and wraps the
 * handle it gets. engine_creation_job runs that on the blocking pool.
 */
#include "tts/engine.h"

#include "tts/blocking_job.h"

namespace tts {
namespace {

// The result borrows from `text`, which must outlive it.
const char* text_or_null(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Appends the code points of a well-formed sequence starting at s[i], or one
// U+FFFD for its longest ill-formed prefix (the maximal subpart), and answers
// the index after what it consumed.
std::size_t append_utf8_or_replacement(const std::string& s, std::size_t i, std::string& out)
{
    auto lead = static_cast<unsigned char>(s[i]);
    // Stays 0 for a byte that cannot lead a longer sequence (0x80..0xC1, 0xF5..0xFF); that byte
    // alone then becomes one U+FFFD.
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    }
    std::size_t j = i + 1;
    // Stops at the first byte that does not fit and leaves it for the next call. E4 BD at the end
    // of the text stops at j = i + 2 and gives one U+FFFD; E0 80 stops at i + 1, because 80 is
    // below A0, and the 80 then gives a second one.
    for (std::size_t got = 0; got < need; ++got, ++j) {
        if (j >= s.size())
            break;
        auto next = static_cast<unsigned char>(s[j]);
        if (next < (got == 0 ? low : 0x80) || next > (got == 0 ? high : 0xBF))
            break;
    }
    if (need > 0 && j == i + 1 + need)
        out.append(s, i, j - i);
    else
        out += "\xEF\xBF\xBD";
    return j;
}

} // namespace

std::string engine_load_failure(ModelKind kind)
{
    return "failed to load " + std::string(model_label(kind)) + " TTS model";
}

std::string path_string(std::filesystem::path path)
{
    const std::string& s = path.native();
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80)
            out += s[i++];
        else
            i = append_utf8_or_replacement(s, i, out);
    }
    return out;
}

std::optional<std::string> rule_fsts_list(const std::filesystem::path& model_folder)
{
    std::string list;
    for (const char* name : {"phone.fst", "date.fst", "number.fst"}) {
        auto path = model_folder / name;
        // A missing rule file is left out rather than failing the load: with just date.fst and
        // number.fst present, the list is those two paths with one comma between them.
        if (!is_nonempty_regular_file(path))
            continue;
        if (!list.empty())
            list += ',';
        list += path_string(std::move(path));
    }
    if (list.empty())
        return std::nullopt;
    return list;
}

EngineSettings engine_settings(ModelKind kind, const std::filesystem::path& root)
{
    auto folder = model_folder(kind, root);
    EngineSettings settings;
    settings.kind = kind;
    settings.model = path_string(folder / "model.onnx");
    settings.tokens = path_string(folder / "tokens.txt");
    if (kind == ModelKind::Zh) {
        settings.lexicon = path_string(folder / "lexicon.txt");
        settings.rule_fsts = rule_fsts_list(folder);
    } else {
        settings.voices = path_string(folder / "voices.bin");
        settings.data_dir = path_string(folder / "espeak-ng-data");
    }
    return settings;
}

SherpaOnnxOfflineTtsConfig c_config(const EngineSettings& settings)
{
    // Zero-initialised, so the other model's fields and whatever is not set below reach the
    // library as null or 0.
    SherpaOnnxOfflineTtsConfig config{};
    if (settings.kind == ModelKind::Zh) {
        auto& vits = config.model.vits;
        vits.model = text_or_null(settings.model);
        vits.lexicon = text_or_null(settings.lexicon);
        vits.tokens = text_or_null(settings.tokens);
        vits.noise_scale = 0.667f;
        vits.noise_scale_w = 0.8f;
        vits.length_scale = 1.0f;
        config.rule_fsts = settings.rule_fsts ? settings.rule_fsts->c_str() : nullptr;
    } else {
        auto& kokoro = config.model.kokoro;
        kokoro.model = text_or_null(settings.model);
        kokoro.voices = text_or_null(settings.voices);
        kokoro.tokens = text_or_null(settings.tokens);
        kokoro.data_dir = text_or_null(settings.data_dir);
        kokoro.length_scale = 1.0f;
    }
    config.model.num_threads = 2;
    config.model.debug = 0;
    config.max_num_sentences = 2;
    return config;
}

base::Result<OfflineTts> create_engine(ModelKind kind, const std::filesystem::path& root)
{
    auto library = sherpa_onnx();
    if (!library)
        return base::make_error(engine_load_failure(kind) + ": " + library.error());
    auto settings = engine_settings(kind, root);
    // config holds pointers into settings, so settings has to stay unchanged until the library
    // call below has returned.
    auto config = c_config(settings);
    const SherpaOnnxOfflineTts* handle = nullptr;
    // Some damaged model files make the library throw; that is a failed load,
    // not the end of the process.
    try {
        handle = (*library)->create_offline_tts(&config);
    } catch (...) {
        handle = nullptr;
    }
    // Null covers both a load the library refused and one that threw.
    if (!handle)
        return base::make_error(engine_load_failure(kind));
    return OfflineTts(**library, handle);
}

asio::awaitable<base::Result<OfflineTts>> engine_creation_job(ModelKind kind, std::filesystem::path root)
{
    // The awaitable is handed on, not awaited here: asio starts it when the caller awaits it, and
    // the callable with its copy of root lives in that coroutine's frame.
    return run_blocking_job<OfflineTts>("load TTS model task failed",
                                        [kind, root = std::move(root)] { return create_engine(kind, root); });
}

} // namespace tts
