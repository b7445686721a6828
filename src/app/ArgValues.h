#pragma once
// Reading the values of command-line flags, with messages that name the flag.
#include <cstdint>
#include <string>
#include <vector>

namespace tg {

class ArgValues {
public:
    // A whole number in [min, max]; false with the reason in error.
    static bool ParseInt(const std::string& flag, const std::string& text, int64_t min, int64_t max, int64_t& out,
                         std::string& error);
    // The value after args[i] (advancing i); false with "flag needs a value" in error.
    static bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& value, std::string& error);
};

}  // namespace tg
