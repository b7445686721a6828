#pragma once

#include <cstdint>
#include <vector>

namespace tg::sfx {

// A canonical 44-byte-header RIFF/WAVE file: 16-bit PCM, one channel.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// A 16-bit PCM or 32-bit float WAVE file, its channels averaged into one; throws on anything else.
std::vector<double> decodeWav(const std::vector<std::uint8_t>& file, int& sampleRate);

}  // namespace tg::sfx
