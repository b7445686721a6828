#include "app/UiSnapshot.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/VisibleWidgets.h"

namespace tg {

namespace {

// A JSON string; text that is not UTF-8 (a level title from a file) is mended, never fatal.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

UiSnapshot UiSnapshot::Take(const eng::Scene& scene, int windowWidth, int windowHeight) {
    UiSnapshot s;
    s.screen = scene.Name();
    s.windowWidth = windowWidth;
    s.windowHeight = windowHeight;
    const float screenW = static_cast<float>(eng::Screen::width), screenH = static_cast<float>(eng::Screen::height);
    const float kx = screenW > 0 ? static_cast<float>(windowWidth) / screenW : 1;
    const float ky = screenH > 0 ? static_cast<float>(windowHeight) / screenH : 1;
    for (eng::ui::VisibleWidget& v : eng::ui::ListVisibleWidgets(scene)) {
        // Edges rounded on their own, so neighbours that touch keep touching.
        const eng::Rect& r = v.screenRect;
        const int x0 = static_cast<int>(std::lround(r.x * kx)), x1 = static_cast<int>(std::lround(r.XMax() * kx));
        const int y0 = static_cast<int>(std::lround((screenH - r.YMax()) * ky));
        const int y1 = static_cast<int>(std::lround((screenH - r.y) * ky));
        s.widgets.push_back(
            {std::move(v.path), std::move(v.text), x0, y0, x1 - x0, y1 - y0, v.interactable, v.focused});
    }
    return s;
}

std::string UiSnapshot::ToJson() const {
    std::string out = "{\"screen\": " + Quoted(screen) + ", \"window\": [" + std::to_string(windowWidth) + ", " +
                      std::to_string(windowHeight) + "], \"widgets\": [";
    for (size_t i = 0; i < widgets.size(); ++i) {
        const Widget& w = widgets[i];
        out += (i ? ",\n " : "\n ");
        out += "{\"path\": " + Quoted(w.path) + ", \"text\": " + Quoted(w.text) + ", \"rect\": [" +
               std::to_string(w.x) + ", " + std::to_string(w.y) + ", " + std::to_string(w.w) + ", " +
               std::to_string(w.h) + "], \"interactable\": " + (w.interactable ? "true" : "false") +
               ", \"focused\": " + (w.focused ? "true" : "false") + "}";
    }
    return out + (widgets.empty() ? "]}\n" : "\n]}\n");
}

bool UiOutFile::Observe(const UiSnapshot& snapshot, bool force) {
    if (!force && _hasWritten && snapshot == _written) return true;
    std::string error;
    if (!eng::Files::System().WriteFileAtomic(_path, snapshot.ToJson(), &error)) {
        // Said once: the game goes on, and the next change tries again.
        if (!_warned) eng::Log::Warning("cannot write the UI to '" + _path + "': " + error);
        _warned = true;
        return false;
    }
    _written = snapshot;
    _hasWritten = true;
    return true;
}

}  // namespace tg
