/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged, and reports
 * failure by throwing.
 */
#include "Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tg::tools {

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p(path);
    // A bare file name has no parent folder to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // This one test also catches a failed open, because writing to an unopened stream leaves it in
    // a failed state.
    if (!f) throw std::runtime_error("cannot write " + path);
}

void writeTextFile(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string readTextFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace tg::tools
