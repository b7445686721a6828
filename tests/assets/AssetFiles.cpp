/*
 * Locates the build's assets and tools, and turns asset files into plain values a test can
 * compare. The readers stack: listOf goes through readJson, which goes through readBytes, while
 * decodePng and decodeWav take bytes already in memory and need no file. Unreadable or malformed
 * input throws a std::runtime_error or a JSON exception, so a test stops there instead of
 * comparing half-read data. Running a command is different: its failures come back as a status.
 */
#include "AssetFiles.h"

#include <sys/wait.h>
#include <zlib.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tgtest {
namespace {

// Each byte is widened before shifting, because p[0] << 24 on a promoted int could run into the
// sign bit. The bytes 00 00 01 02 give 258.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string assetsDir() { return TG_ASSETS_DIR; }
std::string sourceAssetsDir() { return std::string(TG_SOURCE_DIR) + "/assets"; }

// A tool with its own macro resolves to that exact path. Any other name falls back to the tools
// folder of the build tree.
std::string toolPath(const std::string& name) {
#ifdef TG_ARTGEN_EXE
    if (name == "tg_artgen") return TG_ARTGEN_EXE;
#endif
#ifdef TG_SFXGEN_EXE
    if (name == "tg_sfxgen") return TG_SFXGEN_EXE;
#endif
#ifdef TG_ASSETCHECK_EXE
    if (name == "tg_assetcheck") return TG_ASSETCHECK_EXE;
#endif
    return std::string(TG_BINARY_DIR) + "/tools/" + name;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators copy every byte, whitespace included. An empty file gives an empty
    // vector, not an error.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

nlohmann::json readJson(const std::string& path) {
    const auto b = readBytes(path);
    return nlohmann::json::parse(b.begin(), b.end());
}

nlohmann::json listOf(const std::string& file, const std::string& key) {
    // The return type is a value, so the list is copied out before the temporary document dies. A
    // missing key throws.
    return readJson(assetsDir() + "/" + file).at(key);
}

std::uint32_t Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    // Pixels lie row by row, four bytes each: in an image 10 wide, (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return be32(p);
}

// The rectangle must lie wholly inside the image, since the copy has no bounds check like the one
// in at().
Image Image::crop(int x, int y, int cw, int ch) const {
    Image out{cw, ch, std::vector<std::uint8_t>(static_cast<std::size_t>(cw) * ch * 4)};
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            for (int k = 0; k < 4; ++k)
                out.rgba[(static_cast<std::size_t>(j) * cw + i) * 4 + k] =
                    rgba[(static_cast<std::size_t>(y + j) * w + x + i) * 4 + k];
    return out;
}

Image decodePng(const std::vector<std::uint8_t>& f) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) throw std::runtime_error("not a PNG");
    Image img;
    std::vector<std::uint8_t> z;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes around
    // len.
    for (std::size_t p = 8; p + 12 <= f.size();) {
        const std::uint32_t len = be32(&f[p]);
        const std::string type(f.begin() + static_cast<std::ptrdiff_t>(p + 4),
                               f.begin() + static_cast<std::ptrdiff_t>(p + 8));
        if (p + 12 + len > f.size()) throw std::runtime_error("truncated chunk " + type);
        // The CRC covers the type and the data but not the length, so it starts at p + 4 and runs
        // len + 4 bytes.
        if (::crc32(0L, &f[p + 4], len + 4) != be32(&f[p + 8 + len])) throw std::runtime_error("bad CRC in " + type);
        const std::uint8_t* d = &f[p + 8];
        if (type == "IHDR") {
            img.w = static_cast<int>(be32(d)), img.h = static_cast<int>(be32(d + 4));
            if (d[8] != 8 || d[9] != 6 || d[12] != 0) throw std::runtime_error("expected 8-bit RGBA, not interlaced");
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            z.insert(z.end(), d, d + len);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + len;
    }
    const std::size_t stride = static_cast<std::size_t>(img.w) * 4;
    // One byte more than the rows hold, so a stream that inflates too long is caught too.
    std::vector<std::uint8_t> raw((stride + 1) * img.h + 1);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    const int inflated = ::uncompress(raw.data(), &rawSize, z.data(), static_cast<uLong>(z.size()));
    if (inflated == Z_DATA_ERROR) throw std::runtime_error("corrupt deflate stream or bad Adler-32");
    if (inflated != Z_OK) throw std::runtime_error("the pixel data does not inflate");
    // A 2 x 2 image needs (8 + 1) * 2 = 18 bytes, one filter byte before each row; the buffer has
    // 19, so a result of 19 is refused here.
    if (rawSize != (stride + 1) * img.h) throw std::runtime_error("pixel data has the wrong size");
    for (int y = 0; y < img.h; ++y) {
        if (raw[y * (stride + 1)] != 0) throw std::runtime_error("only filter type 0 is expected");
        // With filter 0 the row is stored as it is, so it is copied without its leading filter
        // byte.
        img.rgba.insert(img.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * (stride + 1) + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * (stride + 1)));
    }
    return img;
}

Wav decodeWav(const std::vector<std::uint8_t>& f) {
    if (f.size() < 44 || std::string(f.begin(), f.begin() + 4) != "RIFF" ||
        std::string(f.begin() + 8, f.begin() + 12) != "WAVE")
        throw std::runtime_error("not a WAV file");
    Wav w;
    for (std::size_t p = 12; p + 8 <= f.size();) {
        const std::string id(f.begin() + static_cast<std::ptrdiff_t>(p),
                             f.begin() + static_cast<std::ptrdiff_t>(p + 4));
        const std::uint32_t len = le32(&f[p + 4]);
        if (p + 8 + len > f.size()) throw std::runtime_error("truncated chunk " + id);
        if (id == "fmt ") {
            if (le16(&f[p + 8]) != 1) throw std::runtime_error("not PCM");
            w.channels = le16(&f[p + 10]), w.sampleRate = static_cast<int>(le32(&f[p + 12])), w.bits = le16(&f[p + 22]);
        } else if (id == "data") {
            // Samples are read as 16-bit pairs whatever the bits field says, so a test must check
            // bits itself. An odd last byte is dropped.
            for (std::size_t i = 0; i + 1 < len; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le16(&f[p + 8 + i])));
        }
        // Chunks are padded to an even length: a 5-byte chunk moves p on by 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    return w;
}

int run(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) output += buf.data();
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, the same as a pipe that could
    // not be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tgtest
