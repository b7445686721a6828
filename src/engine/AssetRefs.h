#pragma once

// Wrap every sprite, animation and clip name written in code in these: the build
// (tg_assetcheck) fails if a wrapped name is not produced by the art or sound tools.
namespace eng {
constexpr const char* SpriteRef(const char* n) { return n; }
constexpr const char* AnimRef(const char* n) { return n; }
constexpr const char* ClipRef(const char* n) { return n; }
}  // namespace eng
