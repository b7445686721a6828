/*
 * Turns a scene's visible widgets, and on the play screen the camera's framing, into plain values
 * in window pixels and cells, then writes them as JSON when they change. Take fills the snapshot,
 * scaling from the drawing's pixels and turning y from upwards to downwards for window positions.
 * UiOutFile compares it with the last one written and calls ToJson only when it writes. Measures
 * are rounded when taken, so movements too small to show in the file do not cause a rewrite.
 */
#include "app/UiSnapshot.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/ui/VisibleWidgets.h"
#include "inhabitants/Hero.h"
#include "play/GameController.h"
#include "presentation/OrthoCameraSmoothFollow.h"

namespace tg {

namespace {

// A JSON string; text that is not UTF-8 (a level title from a file) is mended, never fatal.
std::string Quoted(const std::string& text) {
    // The library's default handler throws on invalid UTF-8; this one puts the replacement
    // character in place of the bad bytes.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

double Thousandths(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

// At most three decimals, without trailing zeros: 1.25 goes through "1.250" to "1.25", and 96
// through "96.000" and "96." to "96". The point always printed by the format stops the trimming,
// so 100 does not become 1.
std::string Number(double v) {
    char buf[32];
    // Rounding first turns a value such as -0.0004 into negative zero, which the comparison with 0
    // in the next line then catches.
    v = std::round(v * 1000) / 1000;
    std::snprintf(buf, sizeof buf, "%.3f", v == 0 ? 0.0 : v);  // no "-0.000"
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// What the play screen of this scene shows of its cave, when the scene is one.
std::optional<UiSnapshot::PlayView> PlayViewOf(const eng::Scene& scene, float kx, float ky) {
    GameController* gc = GameController::It();
    // The controller may belong to a different scene from the one being taken, whose snapshot must
    // not describe this cave.
    if (!gc || &gc->gameObject().GetScene() != &scene) return std::nullopt;
    const eng::TileMap* map = gc->GetCave().GetTileMap();
    const OrthoCameraSmoothFollow* follow = gc->Hud().Widgets.CameraFollow;
    if (!map || !follow || !follow->Framing()) return std::nullopt;
    const std::optional<eng::Rect> shown = follow->ShownArea();
    if (!shown) return std::nullopt;
    UiSnapshot::PlayView v;
    v.levelW = map->Size().x;
    v.levelH = map->Size().y;
    // Cells are centred on their coordinates: their edges lie half a cell out.
    const float ox = static_cast<float>(map->Origin().x) - 0.5f, oy = static_cast<float>(map->Origin().y) - 0.5f;
    // With the map's origin at 0, ox is -0.5, so a shown edge at 3.5 becomes 4: the line between
    // the fourth and fifth columns.
    v.x0 = Thousandths(shown->x - ox);
    v.y0 = Thousandths(shown->y - oy);
    v.x1 = Thousandths(shown->XMax() - ox);
    v.y1 = Thousandths(shown->YMax() - oy);
    const eng::Rect a = follow->Framing()->area;
    const float screenH = static_cast<float>(eng::Screen::height);
    // The area's y runs upwards, so its top edge is YMax. With a screen 720 high, ky 1 and an area
    // from y 100 to 700, viewY is 20 and viewH is 620 - 20 = 600. The sizes are differences of
    // rounded edges, so viewX and viewY must be set first.
    v.viewX = static_cast<int>(std::lround(a.x * kx));
    v.viewY = static_cast<int>(std::lround((screenH - a.YMax()) * ky));
    v.viewW = static_cast<int>(std::lround(a.XMax() * kx)) - v.viewX;
    v.viewH = static_cast<int>(std::lround((screenH - a.y) * ky)) - v.viewY;
    if (const Hero* hero = gc->Run().GetHero(); hero && !hero->IsRemoved())
        v.hero = std::make_pair(hero->Cell().x, hero->Cell().y);
    return v;
}

}  // namespace

UiSnapshot UiSnapshot::Take(const eng::Scene& scene, int windowWidth, int windowHeight) {
    UiSnapshot s;
    s.screen = scene.Name();
    s.windowWidth = windowWidth;
    s.windowHeight = windowHeight;
    const float screenW = static_cast<float>(eng::Screen::width), screenH = static_cast<float>(eng::Screen::height);
    // Window pixels per drawing pixel: a 1280 wide window drawn at 2560 gives 0.5, and a density
    // of 192 is then reported as 96. A screen without a size falls back to 1 instead of dividing
    // by zero.
    const float kx = screenW > 0 ? static_cast<float>(windowWidth) / screenW : 1;
    const float ky = screenH > 0 ? static_cast<float>(windowHeight) / screenH : 1;
    // A window pixel is 1 / kx screen pixels: the density in window pixels is kx times less.
    s.dpi = std::round(eng::Screen::dpi * kx * 10) / 10;
    for (eng::ui::VisibleWidget& v : eng::ui::ListVisibleWidgets(scene)) {
        // Edges rounded on their own, so neighbours that touch keep touching.
        int box[4];
        // At kx 0.5, rects spanning 0 to 5 and 5 to 10 share the edge 2.5, which rounds to 3 for
        // both: they come out 3 and 2 wide, with no gap or overlap.
        auto place = [&](const eng::Rect& r, int* out) {
            const int x0 = static_cast<int>(std::lround(r.x * kx)), x1 = static_cast<int>(std::lround(r.XMax() * kx));
            const int y0 = static_cast<int>(std::lround((screenH - r.YMax()) * ky));
            const int y1 = static_cast<int>(std::lround((screenH - r.y) * ky));
            out[0] = x0, out[1] = y0, out[2] = x1 - x0, out[3] = y1 - y0;
        };
        int hit[4];
        place(v.screenRect, box);
        place(v.hitRect, hit);
        // The values follow the declaration order of Widget's fields up to interactable, so
        // reordering the integers there would swap them here without an error. Only the two
        // strings are moved out of v; its other fields are still read below.
        Widget w{std::move(v.path), std::move(v.text), box[0], box[1], box[2], box[3], v.interactable};
        w.hitX = hit[0], w.hitY = hit[1], w.hitW = hit[2], w.hitH = hit[3];
        w.focused = v.focused;
        w.textSize = std::round(v.textPixels * ky * 10) / 10;
        s.widgets.push_back(std::move(w));
    }
    s.play = PlayViewOf(scene, kx, ky);
    return s;
}

// Put together by hand, which fixes the order of the keys and keeps one widget to a line. The play
// screen's keys are left out altogether when play is empty, so a reader must not expect them.
std::string UiSnapshot::ToJson() const {
    auto box = [](int x, int y, int w, int h) {
        return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
               std::to_string(h) + "]";
    };
    std::string out = "{\"screen\": " + Quoted(screen) + ", \"window\": [" + std::to_string(windowWidth) + ", " +
                      std::to_string(windowHeight) + "], \"dpi\": " + Number(dpi) + ", ";
    if (play) {
        const PlayView& v = *play;
        out += "\"level\": [" + std::to_string(v.levelW) + ", " + std::to_string(v.levelH) + "], \"view\": [" +
               Number(v.x0) + ", " + Number(v.y0) + ", " + Number(v.x1) + ", " + Number(v.y1) + "], \"viewport\": [" +
               std::to_string(v.viewX) + ", " + std::to_string(v.viewY) + ", " + std::to_string(v.viewW) + ", " +
               std::to_string(v.viewH) + "], ";
        if (v.hero)
            out += "\"hero\": [" + std::to_string(v.hero->first) + ", " + std::to_string(v.hero->second) + "], ";
    }
    out += "\"widgets\": [";
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        out += (i ? ",\n " : "\n ");
        out += "{\"path\": " + Quoted(w.path) + ", \"text\": " + Quoted(w.text) +
               ", \"rect\": " + box(w.x, w.y, w.w, w.h) + ", \"hit\": " + box(w.hitX, w.hitY, w.hitW, w.hitH);
        if (w.textSize > 0) out += ", \"textSize\": " + Number(w.textSize);
        out += std::string(", \"interactable\": ") + (w.interactable ? "true" : "false") +
               ", \"focused\": " + (w.focused ? "true" : "false") + "}";
    }
    // An empty list closes on the line it opened on, as "widgets": []}.
    return out + (widgets.empty() ? "]}\n" : "\n]}\n");
}

// True also when nothing needed writing. The _hasWritten flag makes the first call write even if
// the snapshot equals the default one held in _written.
bool UiOutFile::Observe(const UiSnapshot& snapshot, bool force) {
    if (!force && _hasWritten && snapshot == _written) return true;
    std::string error;
    if (!eng::Files::System().WriteFileAtomic(_path, snapshot.ToJson(), &error)) {
        // Said once: the game goes on, and the next change tries again.
        if (!_warned) eng::Log::Warning("cannot write the UI to '" + _path + "': " + error);
        _warned = true;
        return false;
    }
    // Remembered only after a write that worked: following a failure, the next call writes again
    // even if the UI has not moved since, unless it already matches the last snapshot written.
    _written = snapshot;
    _hasWritten = true;
    return true;
}

}  // namespace tg
