#pragma once
// The player's settings, kept in preference storage under "option_" + key name.
#include <string>

namespace tg {

class GameOptions {
public:
    static constexpr float SFXVOLUME_DEFAULT = 0.5f, SFXVOLUME_MIN = 0.f, SFXVOLUME_MAX = 1.f;
    static constexpr float INPUTSCALE_DEFAULT = 2.3f, INPUTSCALE_MIN = 1.5f, INPUTSCALE_MAX = 3.f;
    static constexpr float INPUTSENSITIVITY_DEFAULT = 0.8f, INPUTSENSITIVITY_MIN = 0.1f, INPUTSENSITIVITY_MAX = 1.f;
    static constexpr float INPUTPOSITIONING_DEFAULT = 30.f, INPUTPOSITIONING_MIN = 0.f, INPUTPOSITIONING_MAX = 60.f;
    static constexpr float ZOOM_DEFAULT = 1.f, ZOOM_MIN = 0.25f, ZOOM_MAX = 1.5f;
    static constexpr bool INPUTLEFTHANDED_DEFAULT = false;
    static constexpr bool REDUCEBATTERYUSAGE_DEFAULT = false;
    static constexpr float HUDSCALE_DEFAULT = 1.f, HUDSCALE_MIN = 0.25f, HUDSCALE_MAX = 1.f;
    static constexpr bool SHOWFPS_DEFAULT = false;

    // Zero until the first Load, like every static record.
    static inline float SfxVolume = 0;
    static inline float InputScale = 0;
    static inline float InputSensitivity = 0;
    static inline float InputPositioning = 0;
    static inline float Zoom = 0;
    static inline bool InputLeftHanded = false;
    static inline bool ReduceBateryUsage = false;
    static inline float HudScale = 0;
    static inline bool ShowFPS = false;

    // Sets the defaults; does not save.
    static void ResetToDefaults();
    // Values are taken as stored: the sliders alone keep new values in range.
    static void Load();
    // Writes every option, then the storage file.
    static void Save();
    static std::string StorageKeyPrefix() { return "option_"; }
};

}  // namespace tg
