// The audio forms of a synthesis: peak normalisation and edge fades of float
// samples in place, the 16-bit mono PCM WAV file of the samples, and its
// Base64 text (standard alphabet, "=" padding, no line breaks).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tts {

// Scales the samples so their peak reaches 0.95, raising by at most 8 times
// and leaving them alone when the gain would be within 0.99 .. 1.01. NaN
// samples do not count for the peak; silence stays as it is.
void normalise_peak(std::span<float> samples);

// Linear fade-in and fade-out of 12 ms each at `sample_rate` (a negative rate
// counts as 0), never more than half of the samples each: the first and the
// last sample become 0.
void apply_fades(std::span<float> samples, std::int32_t sample_rate);

// The 44-byte RIFF/WAVE header and one signed 16-bit little-endian sample per
// input sample (clamped to -1 .. 1, scaled by 32767, rounded toward zero, NaN
// as 0).
std::vector<std::uint8_t> encode_wav(std::span<const float> samples, std::int32_t sample_rate);

std::string base64_encode(std::span<const std::uint8_t> bytes);

} // namespace tts
