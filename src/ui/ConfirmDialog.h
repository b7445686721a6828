#pragma once
// A question to the player with two answers ("Quit Tumblegrot?" with QUIT and STAY): a dimmed
// backdrop over the whole screen that takes every touch and the focus, the question in a
// framed box and the two answers as the kit's text buttons. Either answer puts it away, then
// runs its action; the back key means the second answer. Hidden until asked.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace eng {
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class ConfirmDialog : public eng::Component {
public:
    struct Words {
        std::string question;
        std::string confirm;  // the answer that acts (QUIT, LEAVE)
        std::string cancel;   // the one that keeps the player where they are (STAY)
    };

    eng::ui::Text* Question = nullptr;
    eng::ui::Button* ConfirmButton = nullptr;
    eng::ui::Button* CancelButton = nullptr;
    std::function<void()> OnConfirm, OnCancel;
    // The answer the focus starts on when the question opens.
    bool FocusConfirm = false;

    // On a canvas of its own over the screen's panels; objects named after name ("QuitQuestion",
    // "QuitQuestionText", "QuitQuestionConfirm", "QuitQuestionCancel"). click: the buttons'
    // sound (may be empty).
    static ConfirmDialog* Build(eng::Scene& scene, const std::string& name, const Words& words,
                                const std::function<void()>& click);

    void Ask();
    bool IsAsking() const;
    // As the buttons do.
    void Confirm();
    void Cancel();
};

}  // namespace tg
