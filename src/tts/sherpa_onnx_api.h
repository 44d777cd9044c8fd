// Our declarations of the part of the sherpa-onnx C API that offline speech
// synthesis uses. The library ships no header; these records follow release
// 1.13.4 (x86-64, natural alignment), and the asserts below pin every size and
// offset, because a record of another release is read wrongly by the library
// rather than refused. Check `SherpaOnnxGetVersionStr()` against
// kSherpaOnnxVersion before handing it any record. The functions are declared
// for their types only: nothing links the library, which sherpa_library.h
// opens at run time, so a direct call does not link.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tts {
// The whole string is compared, so moving to another release means changing this value together
// with the records and the numbers in the asserts.
inline constexpr const char* kSherpaOnnxVersion = "1.13.4";
}

extern "C" {

// Four pointers fill bytes 0 to 31 and three floats end at 44. The compiler adds 4 bytes of
// padding so that dict_dir starts on a multiple of 8, at 48, which makes 56 in all.
struct SherpaOnnxOfflineTtsVitsModelConfig {
    const char* model;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float noise_scale_w;
    float length_scale;
    const char* dict_dir;
};

// The same size as the Vits record but a different layout: five pointers come first, so the two
// floats sit at 40 and 44 and dict_dir follows without padding. A size check alone could not tell
// the two apart.
struct SherpaOnnxOfflineTtsMatchaModelConfig {
    const char* acoustic_model;
    const char* vocoder;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float length_scale;
    const char* dict_dir;
};

// length_scale ends at 36 and is padded to 40, where the three last pointers begin. A second float
// could slip into that gap without changing the size or the offset of any present field.
struct SherpaOnnxOfflineTtsKokoroModelConfig {
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
    const char* dict_dir;
    const char* lexicon;
    const char* lang;
};

// The 4 bytes after length_scale are tail padding: the fields end at 36, but the record is aligned
// to 8 and so takes 40. The next record inside the model configuration depends on that rounding.
struct SherpaOnnxOfflineTtsKittenModelConfig {
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
};

// Six pointers take 48 bytes and four floats the other 16, so there is no padding. Swapping two of
// the floats would still compile against the size assert; the field asserts catch it.
struct SherpaOnnxOfflineTtsZipvoiceModelConfig {
    const char* tokens;
    const char* encoder;
    const char* decoder;
    const char* vocoder;
    const char* data_dir;
    const char* lexicon;
    float feat_scale;
    float t_shift;
    float target_rms;
    float guidance_scale;
};

// Seven pointers end at 56, the 32-bit capacity at 60, and tail padding brings the record to 64.
struct SherpaOnnxOfflineTtsPocketModelConfig {
    const char* lm_flow;
    const char* lm_main;
    const char* encoder;
    const char* decoder;
    const char* text_conditioner;
    const char* vocab_json;
    const char* token_scores_json;
    std::int32_t voice_embedding_cache_capacity;
};

// Seven pointers and nothing else, 7 * 8 = 56 bytes. With every field of one type, a wrong order
// shows up only in the offset asserts.
struct SherpaOnnxOfflineTtsSupertonicModelConfig {
    const char* duration_predictor;
    const char* text_encoder;
    const char* vector_estimator;
    const char* vocoder;
    const char* tts_json;
    const char* unicode_indexer;
    const char* voice_style;
};

// The records of all model kinds lie inside this one by value, one after the other, whichever kind
// is in use. Adding a field to one of them therefore can move every record after it: if kitten
// grew from 40 to 48 bytes, zipvoice would go from 232 to 240 and supertonic from 360 to 368.
struct SherpaOnnxOfflineTtsModelConfig {
    SherpaOnnxOfflineTtsVitsModelConfig vits;
    std::int32_t num_threads;
    std::int32_t debug;
    // The two 32-bit fields before this pointer fill bytes 56 to 63 together, so it lands on 64
    // without padding.
    const char* provider;
    SherpaOnnxOfflineTtsMatchaModelConfig matcha;
    SherpaOnnxOfflineTtsKokoroModelConfig kokoro;
    SherpaOnnxOfflineTtsKittenModelConfig kitten;
    SherpaOnnxOfflineTtsZipvoiceModelConfig zipvoice;
    SherpaOnnxOfflineTtsPocketModelConfig pocket;
    SherpaOnnxOfflineTtsSupertonicModelConfig supertonic;
};

// The outer record handed to SherpaOnnxCreateOfflineTts. The model part takes the first 416 bytes.
// max_num_sentences ends at 428 and is padded to 432 for rule_fars, and silence_scale ends at 444
// and is padded to 448.
struct SherpaOnnxOfflineTtsConfig {
    SherpaOnnxOfflineTtsModelConfig model;
    const char* rule_fsts;
    std::int32_t max_num_sentences;
    const char* rule_fars;
    float silence_scale;
};

// Passed with each generation call, apart from the configuration the engine is created with. There
// are two gaps: sid ends at 12 and reference_audio starts at 16, and num_steps ends at 44 and
// extra starts at 48.
struct SherpaOnnxGenerationConfig {
    float silence_scale;
    float speed;
    std::int32_t sid;
    // The pointer carries no length of its own; the count travels in reference_audio_len.
    const float* reference_audio;
    std::int32_t reference_audio_len;
    std::int32_t reference_sample_rate;
    const char* reference_text;
    std::int32_t num_steps;
    const char* extra;
};

// Unlike the configuration records, this one is filled by the library and read by us, so a wrong
// offset here would give a wrong sample pointer or count. It goes back through
// SherpaOnnxDestroyOfflineTtsGeneratedAudio, not through delete or free.
struct SherpaOnnxGeneratedAudio {
    const float* samples;
    // The number of floats behind `samples`; synthesis.cpp checks that it is positive before using
    // it as a range.
    std::int32_t n;
    std::int32_t sample_rate;
};

// Left incomplete on purpose of use: our code holds only pointers to it, so its layout needs no
// assert.
struct SherpaOnnxOfflineTts;

using SherpaOnnxGeneratedAudioProgressCallbackWithArg = std::int32_t (*)(const float* samples, std::int32_t n,
                                                                         float progress, void* arg);

const SherpaOnnxOfflineTts* SherpaOnnxCreateOfflineTts(const SherpaOnnxOfflineTtsConfig* config);
void SherpaOnnxDestroyOfflineTts(const SherpaOnnxOfflineTts* tts);
// The callback and its argument go together; synthesis.cpp passes null for both and waits for the
// finished audio.
const SherpaOnnxGeneratedAudio* SherpaOnnxOfflineTtsGenerateWithConfig(
    const SherpaOnnxOfflineTts* tts, const char* text, const SherpaOnnxGenerationConfig* config,
    SherpaOnnxGeneratedAudioProgressCallbackWithArg callback, void* arg);
void SherpaOnnxDestroyOfflineTtsGeneratedAudio(const SherpaOnnxGeneratedAudio* audio);
// Takes no record and returns plain text, so it can be called before the layouts are known to
// match.
const char* SherpaOnnxGetVersionStr();

} // extern "C"

// `#type` turns the type name into text and joins it to " size", so a failed assert names the
// record at fault.
#define QUOLVA_SHERPA_LAYOUT(type, size) static_assert(sizeof(type) == (size), #type " size")
// offsetof gives the place the compiler really chose, padding included, so inserting, removing or
// reordering a field ahead of this one stops the build if it moves.
#define QUOLVA_SHERPA_FIELD(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), #type "." #field " offset")

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsVitsModelConfig, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, model, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, lexicon, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, tokens, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, data_dir, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, noise_scale, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, noise_scale_w, 36);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, length_scale, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsVitsModelConfig, dict_dir, 48);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsMatchaModelConfig, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, acoustic_model, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, vocoder, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, lexicon, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, tokens, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, data_dir, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, noise_scale, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, length_scale, 44);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsMatchaModelConfig, dict_dir, 48);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsKokoroModelConfig, 64);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, model, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, voices, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, tokens, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, data_dir, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, length_scale, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, dict_dir, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, lexicon, 48);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKokoroModelConfig, lang, 56);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsKittenModelConfig, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKittenModelConfig, model, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKittenModelConfig, voices, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKittenModelConfig, tokens, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKittenModelConfig, data_dir, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsKittenModelConfig, length_scale, 32);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsZipvoiceModelConfig, 64);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, tokens, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, encoder, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, decoder, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, vocoder, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, data_dir, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, lexicon, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, feat_scale, 48);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, t_shift, 52);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, target_rms, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsZipvoiceModelConfig, guidance_scale, 60);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsPocketModelConfig, 64);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, lm_flow, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, lm_main, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, encoder, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, decoder, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, text_conditioner, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, vocab_json, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, token_scores_json, 48);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsPocketModelConfig, voice_embedding_cache_capacity, 56);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsSupertonicModelConfig, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, duration_predictor, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, text_encoder, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, vector_estimator, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, vocoder, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, tts_json, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, unicode_indexer, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsSupertonicModelConfig, voice_style, 48);

// Each offset is the previous one plus the size of the record before it: matcha 72 + 56 = 128 for
// kokoro, + 64 = 192 for kitten, + 40 = 232, + 64 = 296, + 64 = 360, + 56 = 416.
QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsModelConfig, 416);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, vits, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, num_threads, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, debug, 60);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, provider, 64);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, matcha, 72);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, kokoro, 128);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, kitten, 192);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, zipvoice, 232);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, pocket, 296);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsModelConfig, supertonic, 360);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxOfflineTtsConfig, 448);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsConfig, model, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsConfig, rule_fsts, 416);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsConfig, max_num_sentences, 424);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsConfig, rule_fars, 432);
QUOLVA_SHERPA_FIELD(SherpaOnnxOfflineTtsConfig, silence_scale, 440);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxGenerationConfig, 56);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, silence_scale, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, speed, 4);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, sid, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, reference_audio, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, reference_audio_len, 24);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, reference_sample_rate, 28);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, reference_text, 32);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, num_steps, 40);
QUOLVA_SHERPA_FIELD(SherpaOnnxGenerationConfig, extra, 48);

QUOLVA_SHERPA_LAYOUT(SherpaOnnxGeneratedAudio, 16);
QUOLVA_SHERPA_FIELD(SherpaOnnxGeneratedAudio, samples, 0);
QUOLVA_SHERPA_FIELD(SherpaOnnxGeneratedAudio, n, 8);
QUOLVA_SHERPA_FIELD(SherpaOnnxGeneratedAudio, sample_rate, 12);

#undef QUOLVA_SHERPA_FIELD
#undef QUOLVA_SHERPA_LAYOUT
