/*
 * Shapes float samples in place and packs them into a WAV file and Base64 text. Normalising comes
 * before fading in synthesize(), and encoding reads the result; the put_ helpers write through a
 * cursor that they move forward.
 */
#include "tts/wav.h"

#include "base/gobject_ptr.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace tts {
namespace {

void put_u16(std::uint8_t*& out, std::uint16_t value)
{
    *out++ = static_cast<std::uint8_t>(value);
    *out++ = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(std::uint8_t*& out, std::uint32_t value)
{
    // Shifting puts the lowest byte first whatever the byte order of the machine.
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<std::uint8_t>(value >> shift);
}

// Copies four characters and leaves out the literal's closing NUL.
void put_tag(std::uint8_t*& out, const char (&tag)[5]) { out = std::copy(tag, tag + 4, out); }

std::int16_t pcm16(float sample)
{
    // For example 0.5 becomes 16383.5 and is stored as 16383, and 1.7 is clamped and stored as
    // 32767.
    float c = std::clamp(sample, -1.0f, 1.0f);  // a NaN passes through
    float v = std::clamp(c * 32767.0f, -32768.0f, 32767.0f);
    if (std::isnan(v))
        return 0;
    return static_cast<std::int16_t>(v);  // rounds toward zero
}

} // namespace

void normalise_peak(std::span<float> samples)
{
    float peak = 0.0f;
    for (float s : samples)
        if (!std::isnan(s))
            peak = std::max(peak, std::fabs(s));
    // Silence, no samples or only NaN: returning here avoids dividing by zero.
    if (peak == 0.0f)
        return;
    // A peak of 0.5 gives a gain of 1.9; a peak of 0.05 would need 19, is held to 8 and ends at
    // 0.4.
    float gain = std::min(0.95f / peak, 8.0f);
    if (gain >= 0.99f && gain <= 1.01f)
        return;
    for (float& s : samples)
        s *= gain;
}

void apply_fades(std::span<float> samples, std::int32_t sample_rate)
{
    std::size_t rate = sample_rate < 0 ? 0 : static_cast<std::size_t>(sample_rate);
    std::size_t count = samples.size();
    // At 16000 Hz this is 192 samples; with 100 samples in all it is 50, so the two fades do not
    // overlap.
    std::size_t fade = std::min(rate * 12 / 1000, count / 2);
    for (std::size_t j = 0; j < fade; ++j) {
        float gain = static_cast<float>(j) / static_cast<float>(fade);
        samples[j] *= gain;
        samples[count - 1 - j] *= gain;
    }
}

std::vector<std::uint8_t> encode_wav(std::span<const float> samples, std::int32_t sample_rate)
{
    // The format has room for 32-bit sizes only; they wrap as the format does.
    auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(sample_rate);
    std::vector<std::uint8_t> wav(44 + samples.size() * 2);
    std::uint8_t* out = wav.data();
    put_tag(out, "RIFF");
    // The RIFF size leaves out the 8 bytes of tag and size before it: 44 - 8 = 36.
    put_u32(out, 36 + data_size);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // integer PCM
    put_u16(out, 1);  // mono
    put_u32(out, rate);
    // Bytes per second: one channel of 2 bytes per sample.
    put_u32(out, rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_size);
    for (float s : samples)
        put_u16(out, static_cast<std::uint16_t>(pcm16(s)));
    return wav;
}

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    base::GCharPtr text(g_base64_encode(bytes.data(), bytes.size()));
    return std::string(text.get());
}

} // namespace tts
