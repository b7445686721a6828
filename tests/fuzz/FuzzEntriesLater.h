#pragma once
// The entry points of the readers that came with the editor and the local services; listed
// with the others in FuzzEntries.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tgfuzz {

// assets/editor.json, then the editing screen built on what was read, zoomed in and out.
std::string EditorSceneDataJson(const uint8_t* data, size_t size);
// A user level file as the editor opens it, saves it on leaving, and opens it again.
std::string EditorUserLevel(const uint8_t* data, size_t size);
// analytics.jsonl as the sink finds it, with a line appended on top; and the install id file.
std::string AnalyticsLines(const uint8_t* data, size_t size);
// leaderboard.json as the local game services read it, record a total in and write back.
std::string LeaderboardFile(const uint8_t* data, size_t size);

}  // namespace tgfuzz
