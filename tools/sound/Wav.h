#pragma once

#include <cstdint>
#include <vector>

namespace tg::sfx {

// A canonical 44-byte-header RIFF/WAVE file: 16-bit PCM, one channel.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace tg::sfx
