#pragma once
// One entry point per reader of outside data. Each takes any bytes, runs the reader and what
// the game does next with what it read, and checks what must hold whatever the bytes: the
// answer is empty, or says what broke. The fuzzers and the corpus replay share them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tgfuzz {

using Entry = std::string (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the corpus folder, tests/fuzz/corpus/<name>
    Entry entry;
};

// Once before the first input: a quiet log (readers log every slip they meet, thousands a
// second here) and the shipped catalogue the level readers use.
void Prepare();

// Every target, in a fixed order.
const std::vector<Target>& Targets();
// The target of that name, or null.
const Target* FindTarget(const std::string& name);

}  // namespace tgfuzz
