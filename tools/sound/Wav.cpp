/*
 * Builds the WAV file in memory from front to back; the sizes in the header come from the sample
 * count, so nothing is patched afterwards.
 */
#include "Wav.h"

namespace tg::sfx {
namespace {
void put(std::vector<std::uint8_t>& o, std::uint32_t v, int bytes) {
    // Lowest byte first, as RIFF wants: 44100 (0xAC44) becomes 44 AC.
    for (int i = 0; i < bytes; ++i) o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void tag(std::vector<std::uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<std::uint8_t>(t[i]));
}
}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> o;
    o.reserve(44 + dataBytes);
    tag(o, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    put(o, 36 + dataBytes, 4);
    tag(o, "WAVE");
    tag(o, "fmt ");
    put(o, 16, 4);
    put(o, 1, 2);  // PCM
    put(o, 1, 2);  // mono
    put(o, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 2 per sample.
    put(o, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(o, 2, 2);
    put(o, 16, 2);
    tag(o, "data");
    put(o, dataBytes, 4);
    for (std::int16_t s : samples) put(o, static_cast<std::uint16_t>(s), 2);
    return o;
}

}  // namespace tg::sfx
