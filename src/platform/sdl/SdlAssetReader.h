#pragma once
// Packaged assets read through SDL_RWops, which also reaches inside an Android package
// (root empty: paths are relative to the package's asset folder).
#include <optional>
#include <string>
#include <utility>

#include "engine/Files.h"

namespace eng::sdl {

class SdlAssetReader : public AssetReader {
public:
    explicit SdlAssetReader(std::string root) : _root(std::move(root)) {}
    std::optional<std::string> Read(const std::string& relativePath) override;
    const std::string& Root() const { return _root; }

    // "assets" beside the executable (SDL_GetBasePath), or "" when that is unknown.
    static std::string DefaultRoot();

private:
    std::string _root;
};

}  // namespace eng::sdl
