#pragma once
// A scratch folder for level and input files, and a runner of the sim tool.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/SimTool.h"
#include "engine/Files.h"

namespace tgtest {

class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> n{0};
        _path = std::filesystem::temp_directory_path() /
                ("tg_app_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const auto p = _path / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

struct SimResult {
    int status = -1;
    std::string out, err;
    nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// Runs one of the tools (RunSimTool, RunVerifyTool...) on args, keeping its status and output.
using ToolEntry = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);
inline SimResult RunTool(ToolEntry tool, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    SimResult r;
    r.status = tool(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline SimResult RunSim(std::vector<std::string> args) {
    args.insert(args.begin(), {"--assets", TG_ASSETS_DIR});
    return RunTool(tg::RunSimTool, args);
}

// The built assets with some files replaced or added by a test (a pack of its own).
class OverlayAssets : public eng::AssetReader {
public:
    std::map<std::string, std::string> files;
    std::optional<std::string> Read(const std::string& relativePath) override {
        if (auto it = files.find(relativePath); it != files.end()) return it->second;
        return _built.Read(relativePath);
    }

private:
    eng::DirAssetReader _built{TG_ASSETS_DIR};
};

}  // namespace tgtest
