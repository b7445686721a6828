#include "scenes/SaveNotice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levels/UserLevels.h"
#include "ui/FitInParent.h"
#include "ui/WidgetKit.h"

namespace tg {

SaveNotice* SaveNotice::Install(eng::Scene& scene) {
    const WidgetKit ui{scene};
    eng::ui::Canvas* canvas = ui.RootCanvas("SaveNotice", UiStyle::SAVE_NOTICE_ORDER);
    eng::GameObject* root = &canvas->gameObject();
    canvas->turnForPortrait = true;  // the band keeps its size on a phone held upright
    canvas->minUnitDp = UiStyle::PHONE_UNIT_DP;
    eng::GameObject::DontDestroyOnLoad(root);
    auto* notice = root->AddComponent<SaveNotice>();

    // Below the screens' top bars, so the counters and the pause button stay in sight.
    notice->Band = ui.Node("SaveNoticeBand", &root->transform(), {0.5f, 1}, {0, -104}, {700, 64});
    WidgetKit::Picture(notice->Band, "", {0.45f, 0.08f, 0.06f, 0.92f}, false);
    notice->Band->AddComponent<FitInParent>();  // whole on a narrow phone
    eng::GameObject* text = ui.Stretched("SaveNoticeText", &notice->Band->transform());
    notice->Label = WidgetKit::Label(text, "", 26, eng::ui::TextAnchor::MiddleCenter);
    notice->Band->SetActive(false);
    return notice;
}

bool SaveNotice::IsShown() const { return Band && Band->ActiveSelf(); }

void SaveNotice::Update() {
    for (eng::SaveTroubles::Cause cause : eng::SaveTroubles::TakeNew()) _waiting.push_back(cause);
    if (IsShown() && eng::Time::unscaledTime < _hideAt) {
        eng::RequestFrameAt(_hideAt);  // it goes at its time, on a still screen too
        return;
    }
    if (_waiting.empty()) {
        if (Band) Band->SetActive(false);
        return;
    }
    const std::string text = eng::SaveTroubles::NoticeText(_waiting.front());
    _waiting.pop_front();
    eng::Log::Warning("told the player: " + text);
    if (Label) Label->text = text;
    if (Band) Band->SetActive(true);
    _hideAt = eng::Time::unscaledTime + SHOWN_SECONDS;
}

void SaveNotice::OnApplicationPause(bool paused) {
    if (!paused) return;
    eng::Prefs::SaveIfUnsaved();
    UserLevels::RetryUnsaved();
}

}  // namespace tg
