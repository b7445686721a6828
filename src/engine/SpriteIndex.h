#pragma once
// The sprite index written by the art generator: sprite name -> atlas and pixel rectangle.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct SpriteRect {
    int atlas = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

class SpriteIndex {
public:
    // Parses gfx/sprites_index.json; false (logged) on a malformed file.
    bool Load(const std::string& json);
    bool LoadFromAssets();  // Files::ReadAsset("gfx/sprites_index.json")
    const SpriteRect* Find(const std::string& name) const;
    const std::vector<std::string>& Atlases() const { return _atlases; }
    int PixelsPerUnit() const { return _ppu; }
    static SpriteIndex& Shared();

private:
    std::vector<std::string> _atlases;
    std::map<std::string, SpriteRect> _sprites;
    int _ppu = 32;
};

}  // namespace eng
