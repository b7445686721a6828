/*
 * Builds a JSON text from the active scene's draw list and writes it to the file when it differs
 * from the last text written. FromEnvironment decides whether there is a dump object at all. Write
 * rebuilds the whole text on each call, and comparing it with _last keeps an unchanged UI from
 * touching the disk.
 */
#include "app/WindowUiDump.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace tg {

namespace {

std::string PathOf(const eng::GameObject& obj) {
    std::string path = obj.Name();
    for (const eng::Transform* p = obj.transform().Parent(); p; p = p->Parent())
        path = p->gameObject().Name() + "/" + path;
    return path;
}

}  // namespace

std::unique_ptr<WindowUiDump> WindowUiDump::FromEnvironment() {
    const char* path = std::getenv("TG_UI_DUMP");
    // A variable set to an empty string counts as unset.
    if (!path || !*path) return nullptr;
    return std::make_unique<WindowUiDump>(path);
}

void WindowUiDump::Write(eng::Engine& engine) {
    eng::Scene& scene = engine.ActiveScene();
    nlohmann::json widgets = nlohmann::json::array();
    std::set<const eng::GameObject*> seen;
    for (const eng::ui::UiDrawItem& item : eng::ui::Canvas::BuildDrawList(scene)) {
        const eng::GameObject& obj = item.graphic->gameObject();
        // An object may appear in several draw items; its first one in the list supplies the
        // rectangle.
        if (!seen.insert(&obj).second) continue;
        const auto* selectable = obj.GetComponent<eng::ui::Selectable>();
        const auto* text = obj.GetComponent<eng::ui::Text>();
        // A selectable without its own text reports the label found among its children.
        if (!text && selectable) text = obj.GetComponentInChildren<eng::ui::Text>();
        const eng::Rect r = item.screenRect;
        // Flips the origin from bottom to top: height 720, y 100 and h 50 give 570.
        const float top = static_cast<float>(eng::Screen::height) - r.y - r.h;
        widgets.push_back(
            {{"path", PathOf(obj)},
             {"text", text ? text->text : ""},
             {"rect", {std::lround(r.x), std::lround(top), std::lround(r.w), std::lround(r.h)}},
             {"interactable", selectable && selectable->Interactable() && selectable->IsActiveAndEnabled()}});
    }
    const nlohmann::json dump = {
        {"screen", scene.Name()}, {"window", {eng::Screen::width, eng::Screen::height}}, {"widgets", widgets}};
    std::string textOut = dump.dump(1) + "\n";
    if (textOut == _last) return;
    std::string error;
    // _last changes only after a successful write, so a failed one is tried again on the next
    // call.
    if (eng::Files::System().WriteFileAtomic(_path, textOut, &error)) _last = std::move(textOut);
}

}  // namespace tg
