/*
 * Moves the player's settings between a record in memory and preference storage, and answers what
 * the sound and on-screen controls should do with them. Resetting, loading and saving each walk
 * the same table, whose member pointers pick the field of the passed record, so the three stay in
 * step. Changing a record touches neither the storage nor the mixer: Save and ApplySoundVolumes
 * have to be called for that.
 */
#include "levels/GameOptions.h"

#include <exception>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace tg {

// Each row sets exactly one of its two member pointers: the loops test number first and use flag
// unchecked when number is null. The default of the other kind is a filler. Changing a key leaves
// the values stored under the old one unread.
const std::vector<GameOptions::Option>& GameOptions::Table() {
    // Stored key names; "ShowFPs" and "ReduceBateryUsage" are spelt as players' files hold them.
    static const std::vector<Option> table = {
        {"SfxVolume", &OptionValues::SfxVolume, nullptr, SFXVOLUME_DEFAULT, false},
        {"InputScale", &OptionValues::InputScale, nullptr, INPUTSCALE_DEFAULT, false},
        {"InputSensitivity", &OptionValues::InputSensitivity, nullptr, INPUTSENSITIVITY_DEFAULT, false},
        {"InputPositioning", &OptionValues::InputPositioning, nullptr, INPUTPOSITIONING_DEFAULT, false},
        {"InputLeftHanded", nullptr, &OptionValues::InputLeftHanded, 0, INPUTLEFTHANDED_DEFAULT},
        {"Zoom", &OptionValues::Zoom, nullptr, ZOOM_DEFAULT, false},
        {"ReduceBateryUsage", nullptr, &OptionValues::ReduceBateryUsage, 0, REDUCEBATTERYUSAGE_DEFAULT},
        {"HudScale", &OptionValues::HudScale, nullptr, HUDSCALE_DEFAULT, false},
        {"ShowFPs", nullptr, &OptionValues::ShowFPS, 0, SHOWFPS_DEFAULT},
        // Added after the others, so the stored order of the old ones stays as it was.
        {"MusicVolume", &OptionValues::MusicVolume, nullptr, MUSICVOLUME_DEFAULT, false},
        {"KeepCaveInView", nullptr, &OptionValues::KeepCaveInView, 0, KEEPCAVEINVIEW_DEFAULT},
        {"OnScreenControls", &OptionValues::OnScreenControls, nullptr, ONSCREENCONTROLS_DEFAULT, false},
    };
    return table;
}

void GameOptions::ResetToDefaults(OptionValues& values) {
    eng::Log::Info("reset options to defaults");
    for (const Option& o : Table()) {
        if (o.number)
            values.*o.number = o.defaultNumber;
        else
            values.*o.flag = o.defaultFlag;
    }
}

void GameOptions::Load(OptionValues& values) {
    try {
        for (const Option& o : Table()) {
            const std::string key = StorageKeyPrefix() + o.key;
            if (o.number)
                // Taken as stored, out of the sliders' range too; only a value that is no number
                // is refused.
                values.*o.number = eng::Prefs::GetFiniteFloat(key, o.defaultNumber);
            else  // only an exact 1 reads as true
                values.*o.flag = eng::Prefs::GetInt(key, o.defaultFlag ? 1 : 0) == 1;
        }
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while loading options: ") + e.what());
    }
}

// The loop hands over every value before the file is written once. Flags go out as 1 or 0, which
// Load turns back by comparing with 1.
void GameOptions::Save(const OptionValues& values) {
    try {
        for (const Option& o : Table()) {
            const std::string key = StorageKeyPrefix() + o.key;
            if (o.number)
                eng::Prefs::SetFloat(key, values.*o.number);
            else
                eng::Prefs::SetInt(key, values.*o.flag ? 1 : 0);
        }
        if (!eng::Prefs::Save()) eng::Log::Error("error while saving options: could not write " + eng::Prefs::Path());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while saving options: ") + e.what());
    }
}

// The option is a float matched exactly, so a stored 1.5 equals neither 1 nor 2 and the answer is
// playsByTouch, as for 0.
bool GameOptions::ShowsOnScreenControls(const OptionValues& values, bool playsByTouch) {
    if (values.OnScreenControls == ONSCREENCONTROLS_ALWAYS) return true;
    if (values.OnScreenControls == ONSCREENCONTROLS_NEVER) return false;
    return playsByTouch;
}

// Reads the record it is given, so volumes can be heard before they are saved.
void GameOptions::ApplySoundVolumes(const OptionValues& values) {
    eng::Mixer& mixer = eng::Audio::GetMixer();
    mixer.SetBusVolume(eng::SoundBus::Effects, values.SfxVolume);
    mixer.SetBusVolume(eng::SoundBus::Music, values.MusicVolume);
}

}  // namespace tg
