#pragma once

// Wrap every sprite, animation, clip and music name written in code in these: the build
// (tg_assetcheck) fails if a wrapped name is not painted or has no recipe.
namespace eng {
constexpr const char* SpriteRef(const char* n) { return n; }
constexpr const char* AnimRef(const char* n) { return n; }
constexpr const char* ClipRef(const char* n) { return n; }
constexpr const char* MusicRef(const char* n) { return n; }
}  // namespace eng
