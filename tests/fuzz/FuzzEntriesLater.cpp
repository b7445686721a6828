#include "FuzzEntriesLater.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "editor/LevelEditorController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorSceneData.h"
#include "services/JsonLinesFile.h"
#include "services/LeaderboardTable.h"
#include "services/LocalAnalyticsClient.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tgfuzz {
namespace {

using tg::LevelLines;
using tg::TextLevelParser;

// The editing screen on slot 0 of the run's user folder, one frame after it opened.
class EditorSession {
public:
    explicit EditorSession(const tg::EditorSceneData& data, bool newSlot) {
        tg::UserLevels::CurrentSaveSlot = 0;
        tg::UserLevels::IsCurrentSlotNewlyCreatedLevel = newSlot;
        _context.Refs = const_cast<tg::TilesAndEntities*>(&ShippedCatalogue());
        _context.Play = &_play;
        _platform = std::make_unique<eng::HeadlessPlatform>(1280, 720);
        _engine = std::make_unique<eng::Engine>(_platform.get());
        _engine->RegisterScene("editor - edit", [this, &data](eng::Scene& s) {
            _objects = tg::EditorEditScene::BuildObjects(s, _context, data);
        });
        _engine->LoadScene("editor - edit");
        _platform->RunFrames(*_engine, 1, 0.02);
    }
    ~EditorSession() {
        _engine.reset();
        _platform.reset();
    }
    tg::LevelEditorController& Controller() { return *_objects.controller; }
    const tg::EditorEditScene::Objects& Objects() const { return _objects; }

private:
    tg::EditorContext _context;
    tg::PlayState _play;
    std::unique_ptr<eng::HeadlessPlatform> _platform;
    std::unique_ptr<eng::Engine> _engine;
    tg::EditorEditScene::Objects _objects;
};

// How many cells of each tile and each entity the lines hold, by the catalogue's tokens.
std::map<std::string, int> Contents(const LevelLines& lines) {
    std::map<std::string, int> counts;
    TextLevelParser(&ShippedCatalogue(), false)
        .ParseLevel(
            lines, {},
            [&](eng::Vec3i, tg::GameTile& tile) {
                ++counts["tile " + TextLevelParser::EncodeToken(tile.MapFileToken)];
            },
            [&](eng::Vec2i, const tg::EntityTemplate& t) { ++counts["entity " + t.Name]; });
    return counts;
}

bool IsLevelOrEmpty(const LevelLines& lines, std::string* why) {
    return lines.empty() || TextLevelParser::ValidateLevelLines(lines, why);
}

// A scratch file on the disk for the readers that write with the system's own calls.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : _path((std::filesystem::temp_directory_path() / ("tg_fuzz_" + std::to_string(::getpid()) + "_" + name))
                    .string()) {
        Clear();
    }
    ~ScratchFile() { Clear(); }
    const std::string& Path() const { return _path; }
    void Write(const std::string& bytes) const { std::ofstream(_path, std::ios::binary) << bytes; }
    void Clear() const {
        std::error_code ec;
        std::filesystem::remove(_path, ec);
        std::filesystem::remove(tg::JsonLinesFile::RotatedPath(_path), ec);
    }

private:
    std::string _path;
};

}  // namespace

std::string EditorSceneDataJson(const uint8_t* data, size_t size) {
    RunScope run;
    std::string error;
    const auto read = tg::EditorSceneData::FromJson(Text(data, size), &error);
    if (!read) return error.empty() ? "editor settings refused without a reason" : "";
    const tg::EditorSceneData& d = *read;
    if (d.LivesPerLevel < 1 || d.TimerPerLevel < 1) return "a user level run without lives or time was taken";
    for (float z : {d.ZoomStep, d.ZoomMin, d.ZoomMax, d.StartZoomWide, d.StartZoomTall})
        if (!(std::isfinite(z) && z > 0)) return "a zoom setting that is no positive number was taken";
    if (d.EntityPanels.size() != 4) return "not four entity panels";

    // The editing screen on those settings: zoomed far in and far out, the camera still sees.
    EditorSession session(d, true);
    tg::LevelEditorController& editor = session.Controller();
    for (int i = 0; i < 40; ++i) editor.ExecToolOnCell({1, 1}, i < 20 ? tg::eTool::ZOOM_IN : tg::eTool::ZOOM_OUT, true);
    const float size2 = session.Objects().camera ? session.Objects().camera->orthographicSize : 1.f;
    if (!(std::isfinite(size2) && size2 > 0)) return "the editor's camera lost its view";
    return "";
}

std::string EditorUserLevel(const uint8_t* data, size_t size) {
    RunScope run;
    const std::string bytes = Text(data, size);
    const std::string path = tg::UserLevels::GetLevelFilePath(0);
    run.disk->files[path] = bytes;
    const tg::EditorSceneData settings = tg::EditorSceneData::LoadFromAssets();

    const LevelLines lines = eng::Files::SplitLines(bytes);
    std::string why;
    const bool readable = IsLevelOrEmpty(lines, &why);
    {
        EditorSession session(settings, false);
        session.Controller().SaveLevel();  // as leaving the screen does
    }
    // Nothing the player made is lost: a file the editor cannot read is kept aside whole, and
    // every tile and entity of one it can read is in what it saved.
    const auto aside = run.disk->files.find(path + ".bad");
    if (!readable && (aside == run.disk->files.end() || aside->second != bytes))
        return "an unreadable level file was not kept aside as it was";
    if (readable && aside != run.disk->files.end()) return "a readable level file was put aside";
    const std::string saved = run.disk->files[path];
    const LevelLines savedLines = eng::Files::SplitLines(saved);
    if (!IsLevelOrEmpty(savedLines, &why)) return "the editor saved a level it cannot read: " + why;
    if (readable && Contents(lines) != Contents(savedLines)) return "the editor saved other tiles or entities";

    // What the editor saved comes back the same through another visit.
    {
        EditorSession session(settings, false);
        session.Controller().SaveLevel();
    }
    if (run.disk->files[path] != saved) return "a level the editor saved changes when it is opened and saved again";
    return "";
}

std::string AnalyticsLines(const uint8_t* data, size_t size) {
    const std::string bytes = Text(data, size);
    ScratchFile file("analytics.jsonl");
    file.Write(bytes);
    const std::vector<nlohmann::json> before = tg::JsonLinesFile::Read(file.Path());
    // A torn last line is cut off before the next one is written: only the whole lines stay.
    std::vector<nlohmann::json> expected = before;
    const nlohmann::ordered_json event = {{"kind", "event"}, {"name", "e_fuzz"}};
    // A file at its rotation size moves aside first (odd first bytes here).
    const bool rotate = size > 0 && (data[0] & 1);
    {
        tg::JsonLinesFile sink(file.Path(), rotate ? size : tg::JsonLinesFile::DEFAULT_ROTATE_BYTES);
        if (!sink.Append(event)) return "a line could not be appended";
    }
    const std::vector<nlohmann::json> now = tg::JsonLinesFile::Read(file.Path());
    std::vector<nlohmann::json> all =
        rotate ? tg::JsonLinesFile::Read(tg::JsonLinesFile::RotatedPath(file.Path())) : std::vector<nlohmann::json>{};
    all.insert(all.end(), now.begin(), now.end());
    expected.push_back(nlohmann::json::parse(event.dump()));
    if (all != expected) return "the lines read after an append are not the ones before and the new one";

    // The same bytes as the install id file: the id is the stored one when it is an id.
    RunScope run;
    const std::string dir = eng::Files::UserDir();
    const std::string idPath = dir + "/" + tg::LocalAnalyticsClient::INSTALL_ID_FILE;
    run.disk->files[idPath] = bytes;
    const std::string id = tg::LocalAnalyticsClient::LoadOrCreateInstallId(dir);
    if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos)
        return "an install id that is not 32 hex digits: " + id;
    if (tg::LocalAnalyticsClient::LoadOrCreateInstallId(dir) != id) return "the install id changes from run to run";
    return "";
}

std::string LeaderboardFile(const uint8_t* data, size_t size) {
    RunScope run;
    const std::string path = eng::Files::UserPath("leaderboard.json");
    run.disk->files[path] = Text(data, size);
    const tg::LeaderboardTable table = tg::LeaderboardTable::Load(path);

    // Every total read is the one the file held for that day.
    const auto doc = nlohmann::json::parse(Text(data, size), nullptr, false);
    for (const tg::LeaderboardTable::Row& row : table.BestFirst()) {
        bool held = false;
        if (doc.is_object() && doc.contains("days") && doc["days"].is_array())
            for (const auto& day : doc["days"])
                // Compared as written: the library's own comparison takes 2^64 - 1 for -1.
                if (day.is_object() && day.value("date", nlohmann::json()) == row.Date &&
                    day.value("best", nlohmann::json()).dump() == nlohmann::json(row.Best).dump())
                    held = true;
        if (!held) return "a total the file did not hold was read for " + row.Date;
    }

    // A total reported today goes in, and the table written reads back the same.
    tg::LeaderboardTable updated = table;
    updated.Record("2030-01-01", 12);
    std::string error;
    if (!updated.Save(path, &error)) return "the leaderboard could not be saved: " + error;
    const tg::LeaderboardTable again = tg::LeaderboardTable::Load(path);
    const auto a = updated.BestFirst(), b = again.BestFirst();
    if (a.size() != b.size()) return "a saved leaderboard reads back with other days";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Date != b[i].Date || a[i].Best != b[i].Best) return "a saved leaderboard reads back with other totals";
    return "";
}

}  // namespace tgfuzz
