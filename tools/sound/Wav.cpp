/*
 * Converts between samples and WAVE bytes, building each number byte by byte so the result does
 * not depend on the host's byte order. Encoding writes a fixed header followed by the samples.
 * Decoding walks the chunks, remembers the format it meets and returns at the first data chunk, so
 * the format has to come before the data.
 */
#include "Wav.h"

#include <cstring>
#include <stdexcept>

namespace tg::sfx {
namespace {
// Lowest byte first: 0x1234 in two bytes becomes 34 12.
void put(std::vector<std::uint8_t>& o, std::uint32_t v, int bytes) {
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
    // The RIFF size leaves out its own first 8 bytes: ten samples make 20 data bytes, so 56 here
    // in a file of 64.
    put(o, 36 + dataBytes, 4);
    tag(o, "WAVE");
    tag(o, "fmt ");
    put(o, 16, 4);
    put(o, 1, 2);  // PCM
    put(o, 1, 2);  // mono
    put(o, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with 16-bit
    // mono.
    put(o, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    put(o, 2, 2);
    put(o, 16, 2);
    tag(o, "data");
    put(o, dataBytes, 4);
    for (std::int16_t s : samples) put(o, static_cast<std::uint16_t>(s), 2);
    return o;
}

std::vector<double> decodeWav(const std::vector<std::uint8_t>& f, int& sampleRate) {
    // Neither reader checks bounds, so callers must first know the bytes exist.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 |
                                          static_cast<std::uint32_t>(f[at + 3]) << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(f[at] | f[at + 1] << 8); };
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAVE file");
    int format = 0, channels = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= f.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + size might on a 32-bit size_t.
        if (size > f.size() - body) throw std::runtime_error("a chunk runs past the end of the file");
        if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = u16(body);
            channels = u16(body + 2);
            sampleRate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // the extensible form names its format
        } else if (std::memcmp(f.data() + at, "data", 4) == 0) {
            // Channels stays 0 until a format chunk is read, so data arriving first is refused
            // here, and frame below cannot be zero.
            if (channels < 1 || !((format == 1 && bits == 16) || (format == 3 && bits == 32)))
                throw std::runtime_error("only 16-bit PCM and 32-bit float are read");
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give two 4-byte
            // frames.
            const std::size_t frame = static_cast<std::size_t>(channels) * bits / 8, frames = size / frame;
            std::vector<double> out(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p = body + i * frame + static_cast<std::size_t>(c) * bits / 8;
                    if (bits == 16) {
                        // The signed cast restores negative values, and the division maps them to
                        // -1 up to just below 1.
                        sum += static_cast<std::int16_t>(u16(p)) / 32768.0;
                    } else {
                        float v;
                        const std::uint32_t raw = u32(p);
                        std::memcpy(&v, &raw, 4);
                        sum += v;
                    }
                }
                // Averaging keeps the mono result within the range of its channels.
                out[i] = sum / channels;
            }
            return out;
        }
        // Chunks are padded to an even length that size leaves out, so a 5-byte body advances 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no sound data in the file");
}

}  // namespace tg::sfx
