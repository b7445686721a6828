#pragma once
// Reading the fields of sound and music recipes, each refused with its name when it is wrong.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "sound/Recipe.h"

namespace snd::fields {

Wave wave(const std::string& s);
Filter filter(const std::string& s);
// A number within [min, max]; the field is named when it is not.
double number(const nlohmann::json& v, const std::string& field, double min, double max);
double optional(const nlohmann::json& j, const char* key, double fallback, double min, double max);
// A pair of numbers, [a, b].
std::pair<double, double> pair(const nlohmann::json& j, const char* key, double min, double max);

}  // namespace snd::fields
