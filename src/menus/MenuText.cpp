/*
 * Decodes a string one UTF-8 character at a time and refuses it at the first malformed sequence or
 * undrawable control character. An empty string passes.
 */
#include "menus/MenuText.h"

#include <cstdint>

namespace tg {

bool IsShowableText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // Also catches a character cut off by the end of the text, so the loop below stays within
        // it.
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload: for C3 A9 it is 0x1F, giving 3, and the next
        // byte makes it 0xE9.
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // C0 controls but '\n', DEL and the C1 controls draw as nothing or as boxes.
        if ((code < 0x20 && code != '\n') || (code >= 0x7F && code < 0xA0)) return false;
        i += length;
    }
    return true;
}

}  // namespace tg
