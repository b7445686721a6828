#pragma once
// The player's settings, kept in preference storage under "option_" + key name. One table
// names every option once (key, field, default); loading, saving and resetting walk it.
// A record of values is what a screen reads; the program's record is GameOptions::Current,
// and the static fields below are its fields under the names the screens have always used.
#include <string>
#include <vector>

namespace tg {

struct OptionValues {
    float SfxVolume = 0;
    float InputScale = 0;
    float InputSensitivity = 0;
    float InputPositioning = 0;
    float Zoom = 0;
    bool InputLeftHanded = false;
    bool ReduceBateryUsage = false;
    float HudScale = 0;
    bool ShowFPS = false;
    float MusicVolume = 0;
    float OnScreenControls = 0;   // GameOptions::ONSCREENCONTROLS_AUTO, _ALWAYS or _NEVER
    bool KeepCaveInView = false;  // the play camera frames the cave (off: it follows the hero freely)
};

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
    static constexpr float MUSICVOLUME_DEFAULT = 0.5f, MUSICVOLUME_MIN = 0.f, MUSICVOLUME_MAX = 1.f;
    // The on-screen joystick and buttons: shown while the player plays by touch (auto), always,
    // or never.
    static constexpr float ONSCREENCONTROLS_AUTO = 0, ONSCREENCONTROLS_ALWAYS = 1, ONSCREENCONTROLS_NEVER = 2;
    static constexpr float ONSCREENCONTROLS_DEFAULT = ONSCREENCONTROLS_AUTO;
    static constexpr bool KEEPCAVEINVIEW_DEFAULT = true;

    // One option: its stored key name and either a number or a flag of the record.
    struct Option {
        const char* key;
        float OptionValues::*number;  // null for a flag
        bool OptionValues::*flag;     // null for a number
        float defaultNumber;
        bool defaultFlag;
    };
    // In the order of loading and saving.
    static const std::vector<Option>& Table();

    // The program's record; zero until the first Load, like every static record.
    static inline OptionValues Current{};
    static inline float& SfxVolume = Current.SfxVolume;
    static inline float& InputScale = Current.InputScale;
    static inline float& InputSensitivity = Current.InputSensitivity;
    static inline float& InputPositioning = Current.InputPositioning;
    static inline float& Zoom = Current.Zoom;
    static inline bool& InputLeftHanded = Current.InputLeftHanded;
    static inline bool& ReduceBateryUsage = Current.ReduceBateryUsage;
    static inline float& HudScale = Current.HudScale;
    static inline bool& ShowFPS = Current.ShowFPS;
    static inline float& MusicVolume = Current.MusicVolume;
    static inline float& OnScreenControls = Current.OnScreenControls;
    static inline bool& KeepCaveInView = Current.KeepCaveInView;

    // Sets the defaults; does not save.
    static void ResetToDefaults(OptionValues& values);
    // Values are taken as stored: the sliders alone keep new values in range.
    static void Load(OptionValues& values);
    // Writes every option, then the storage file.
    static void Save(const OptionValues& values);
    // The same on the program's record.
    static void ResetToDefaults() { ResetToDefaults(Current); }
    static void Load() { Load(Current); }
    static void Save() { Save(Current); }
    static std::string StorageKeyPrefix() { return "option_"; }

    // The sound and music volumes, given to everything playing and played from now on.
    static void ApplySoundVolumes(const OptionValues& values);
    // Whether the on-screen controls show, by the option, for a player who plays by touch or
    // not (a stored value that is none of the three reads as auto).
    static bool ShowsOnScreenControls(const OptionValues& values, bool playsByTouch);
};

}  // namespace tg
