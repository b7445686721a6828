#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tgtest {

std::string assetsDir();  // the packaged asset folder of this build
std::string sourceAssetsDir();
std::string toolPath(const std::string& name);  // a generator executable of this build

std::vector<std::uint8_t> readBytes(const std::string& path);
nlohmann::json readJson(const std::string& path);
// The list under key in a packaged data file, returned by value so loops over it stay valid.
nlohmann::json listOf(const std::string& file, const std::string& key);

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t at(int x, int y) const;  // 0xRRGGBBAA, 0 outside the image
    Image crop(int x, int y, int cw, int ch) const;
};

// Reads the PNGs our art generator writes (8-bit RGBA, filter 0), inflated by zlib.
// Checks the chunk CRCs and the zlib checksum, so a corrupt file fails loudly.
Image decodePng(const std::vector<std::uint8_t>& file);

struct Wav {
    int sampleRate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};
Wav decodeWav(const std::vector<std::uint8_t>& file);

// Runs a command line; returns its exit status, with stdout and stderr in output.
int run(const std::string& command, std::string& output);

}  // namespace tgtest
