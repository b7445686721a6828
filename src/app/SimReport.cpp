#include "app/SimReport.h"

#include <cmath>
#include <iomanip>

namespace tg {

std::string SimReport::Outcome() const {
    if (hero && hero->state == "WON") return "won";
    if (hero && hero->state == "DEAD") return "dead";
    return "running";
}

nlohmann::ordered_json SimReport::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["steps"] = steps;
    j["outcome"] = Outcome();
    if (hero)
        j["hero"] = {{"state", hero->state}, {"cell", {hero->cell.x, hero->cell.y}}, {"death", hero->death}};
    else
        j["hero"] = nullptr;
    j["diamonds"] = {{"collected", diamondsCollected}, {"required", diamondsRequired}};
    j["exitsOpen"] = exitsOpen;
    // The timer moves by whole steps of 0.02 s: two decimals say it exactly, without the
    // float's binary noise (117.98, not 117.98000335693359).
    j["timer"] = std::round(static_cast<double>(timer) * 100.0) / 100.0;
    j["lives"] = lives;
    j["lines"] = lines;
    return j;
}

std::string SimReport::ToText() const { return ToJson().dump(2) + "\n"; }

void SimReport::WriteTo(std::ostream& out) const { out << std::setw(2) << ToJson() << "\n"; }

}  // namespace tg
