/*
 * Builds a two-answer modal question and routes its answers. Build makes the widgets once and
 * leaves the root inactive; Ask switches it on. The buttons and the focus scope's back action all
 * end in Confirm or Cancel, which hide the question and then call the owner's callback. OnConfirm
 * and OnCancel are read only when an answer comes, so they may be set or replaced after Build.
 */
#include "ui/ConfirmDialog.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "ui/PanelKit.h"
#include "ui/UiStyle.h"

namespace tg {

using eng::GameObject;
using eng::ui::TextAnchor;
using Place = PanelKit::Place;

ConfirmDialog* ConfirmDialog::Build(eng::Scene& scene, const std::string& name, const Words& words,
                                    const std::function<void()>& click) {
    const PanelKit kit = PanelKit::OnCanvasOfItsOwn(scene, name + "Canvas", UiStyle::DIALOG_ORDER);
    GameObject* root = kit.Backdrop(name);
    auto* dialog = root->AddComponent<ConfirmDialog>();
    eng::Transform* box = kit.Box(name + "Box", root, {600, 270}, {300, 260});
    dialog->Question =
        kit.Text(WidgetKit::Label(kit.Placed(name + "Text", box, Place::At({0.5f, 1}, {0, -24}, {540, 120}),
                                             Place::At({0.5f, 1}, {0, -16}, {270, 130})),
                                  words.question, 34, TextAnchor::MiddleCenter),
                 34, 24);
    dialog->Question->wrap = true;
    // Anchor and pivot share the box's bottom centre, so x is the offset of a button's middle:
    // wide, the two span -240 to -20 and 20 to 240; tall, -132 to -8 and 8 to 132.
    dialog->ConfirmButton =
        kit.Button(name + "Confirm", words.confirm, box, Place::At({0.5f, 0}, {-130, 30}, {220, 70}),
                   Place::At({0.5f, 0}, {-70, 22}, {124, 60}), click);
    dialog->CancelButton = kit.Button(name + "Cancel", words.cancel, box, Place::At({0.5f, 0}, {130, 30}, {220, 70}),
                                      Place::At({0.5f, 0}, {70, 22}, {124, 60}), click);
    dialog->ConfirmButton->onClick.AddListener([dialog] { dialog->Confirm(); });
    dialog->CancelButton->onClick.AddListener([dialog] { dialog->Cancel(); });
    if (auto* scope = root->GetComponent<eng::ui::FocusScope>()) {
        scope->onBack = [dialog] { dialog->Cancel(); };
        // Reads FocusConfirm at each call, so it can still be changed after Build.
        scope->preferredFocus = [dialog]() -> eng::ui::Selectable* {
            return dialog->FocusConfirm ? dialog->ConfirmButton : dialog->CancelButton;
        };
    }
    root->SetActive(false);
    return dialog;
}

void ConfirmDialog::Ask() { gameObject().SetActive(true); }

bool ConfirmDialog::IsAsking() const { return gameObject().ActiveInHierarchy(); }

void ConfirmDialog::Confirm() {
    // Once one answer has hidden the question, a further one does nothing until the next Ask.
    if (!IsAsking()) return;
    // Hidden before the callback runs, so a callback that calls Ask again leaves the question
    // open.
    gameObject().SetActive(false);
    if (OnConfirm) OnConfirm();
}

void ConfirmDialog::Cancel() {
    if (!IsAsking()) return;
    gameObject().SetActive(false);
    if (OnCancel) OnCancel();
}

}  // namespace tg
