#include "levels/GameOptions.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace tg {
namespace {

// Stored key names; "ShowFPs" and "ReduceBateryUsage" are spelt as players' files hold them.
constexpr const char* kSfxVolume = "SfxVolume";
constexpr const char* kInputScale = "InputScale";
constexpr const char* kInputSensitivity = "InputSensitivity";
constexpr const char* kInputPositioning = "InputPositioning";
constexpr const char* kInputLeftHanded = "InputLeftHanded";
constexpr const char* kZoom = "Zoom";
constexpr const char* kReduceBateryUsage = "ReduceBateryUsage";
constexpr const char* kHudScale = "HudScale";
constexpr const char* kShowFPS = "ShowFPs";

std::string Key(const char* name) { return GameOptions::StorageKeyPrefix() + name; }

// Taken as stored, out of the sliders' range too; only a value that is no number is refused.
float ReadFloat(const char* name, float fallback) { return eng::Prefs::GetFiniteFloat(Key(name), fallback); }
// Only an exact 1 reads as true.
bool ReadBool(const char* name, bool fallback) { return eng::Prefs::GetInt(Key(name), fallback ? 1 : 0) == 1; }
void WriteFloat(const char* name, float v) { eng::Prefs::SetFloat(Key(name), v); }
void WriteBool(const char* name, bool v) { eng::Prefs::SetInt(Key(name), v ? 1 : 0); }

}  // namespace

void GameOptions::ResetToDefaults() {
    eng::Log::Info("reset options to defaults");
    SfxVolume = SFXVOLUME_DEFAULT;
    InputScale = INPUTSCALE_DEFAULT;
    InputSensitivity = INPUTSENSITIVITY_DEFAULT;
    InputPositioning = INPUTPOSITIONING_DEFAULT;
    Zoom = ZOOM_DEFAULT;
    InputLeftHanded = INPUTLEFTHANDED_DEFAULT;
    ReduceBateryUsage = REDUCEBATTERYUSAGE_DEFAULT;
    HudScale = HUDSCALE_DEFAULT;
    ShowFPS = SHOWFPS_DEFAULT;
}

void GameOptions::Load() {
    try {
        SfxVolume = ReadFloat(kSfxVolume, SFXVOLUME_DEFAULT);
        InputScale = ReadFloat(kInputScale, INPUTSCALE_DEFAULT);
        InputSensitivity = ReadFloat(kInputSensitivity, INPUTSENSITIVITY_DEFAULT);
        InputPositioning = ReadFloat(kInputPositioning, INPUTPOSITIONING_DEFAULT);
        InputLeftHanded = ReadBool(kInputLeftHanded, INPUTLEFTHANDED_DEFAULT);
        Zoom = ReadFloat(kZoom, ZOOM_DEFAULT);
        ReduceBateryUsage = ReadBool(kReduceBateryUsage, REDUCEBATTERYUSAGE_DEFAULT);
        HudScale = ReadFloat(kHudScale, HUDSCALE_DEFAULT);
        ShowFPS = ReadBool(kShowFPS, SHOWFPS_DEFAULT);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while loading options: ") + e.what());
    }
}

void GameOptions::Save() {
    try {
        WriteFloat(kSfxVolume, SfxVolume);
        WriteFloat(kInputScale, InputScale);
        WriteFloat(kInputSensitivity, InputSensitivity);
        WriteFloat(kInputPositioning, InputPositioning);
        WriteBool(kInputLeftHanded, InputLeftHanded);
        WriteFloat(kZoom, Zoom);
        WriteBool(kReduceBateryUsage, ReduceBateryUsage);
        WriteFloat(kHudScale, HudScale);
        WriteBool(kShowFPS, ShowFPS);
        if (!eng::Prefs::Save()) eng::Log::Error("error while saving options: could not write " + eng::Prefs::Path());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while saving options: ") + e.what());
    }
}

}  // namespace tg
