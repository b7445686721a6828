// The libFuzzer driver of one target, named by TG_FUZZ_TARGET when it is built.
#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tgfuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const tgfuzz::Target* target = tgfuzz::FindTarget(TG_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", TG_FUZZ_TARGET);
        std::abort();
    }
    const std::string broken = target->entry(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s: %s\n", TG_FUZZ_TARGET, broken.c_str());
        std::abort();
    }
    return 0;
}
