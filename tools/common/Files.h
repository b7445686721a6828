#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tg::tools {

// Writes bytes to a file, creating its parent folders; throws on failure.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeTextFile(const std::string& path, const std::string& text);
std::string readTextFile(const std::string& path);

}  // namespace tg::tools
