#pragma once
// A ready-made entity as authored in assets/catalogue.json: every entity of the level is
// built from one of these by the EntityFactory.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "world/WorldTypes.h"

namespace tg {

struct EntityTemplate {
    std::string Name;   // catalogue field name, "MonsterMole"
    std::string Class;  // entity class that the factory builds, "MoleMonster"
    char16_t MapFileToken = u'?';
    EntityKind Kind = EntityKind::HERO;
    std::string Sprite;                             // picture at rest
    std::map<std::string, std::string> Animations;  // short name ("idle") -> animation name
    std::map<std::string, std::string> Sounds;      // role ("dig") -> clip name
    std::string ExplosionTemplate;                  // empty: no effect when it explodes
    eng::Color ExplosionTint = eng::Color::White();
    nlohmann::json Settings = nlohmann::json::object();  // tunable values of the class

    // A setting, or the fallback when the template does not give it (or gives another type).
    template <class T>
    T Setting(const std::string& key, T fallback) const {
        return Value(Settings, key, fallback);
    }
    // The same for a key of any object among the settings.
    template <class T>
    static T Value(const nlohmann::json& object, const std::string& key, T fallback) {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        try {
            return it->template get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }
};

}  // namespace tg
