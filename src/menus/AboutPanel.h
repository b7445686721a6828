#pragma once
// The about panel over the main menu: the game's name, version and author, the player's
// total of diamonds won with a comment picked by thresholds, the folder the saves are kept
// in, and two buttons that open the game's store page and the privacy policy in the system's
// browser.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "menus/GameGlobalsInfo.h"

namespace eng::ui {
class Text;
}

namespace tg {

struct AchievementFlavorText {
    int32_t MaxValue = 0;  // the comment is for totals up to and including this
    std::string Comment;
};

class AboutPanel : public eng::Component {
public:
    GameGlobalsInfo Info;
    eng::ui::Text* GameName = nullptr;
    eng::ui::Text* Version = nullptr;
    eng::ui::Text* Author = nullptr;
    std::string PrivacyPolicyDocURL;
    eng::ui::Text* DiamondsWon = nullptr;
    eng::ui::Text* DiamondsWonFlavorComment = nullptr;
    // Where the player's options, progress and levels are kept (to back them up, or to mend a
    // folder that takes no saves).
    eng::ui::Text* DataFolder = nullptr;
    std::optional<std::vector<AchievementFlavorText>> DiamondsWonFlavors;  // tested in order
    AchievementFlavorText DiamondsWonFlavorsLastComment;                   // when none matches
    // How a link reaches the system (the engine's platform unless a test gives its own).
    std::function<void(const std::string& url)> OpenURL;

    // Before its first frame: the name, version, author and data folder.
    void Start() override;
    // Shown: the total is current.
    void OnEnable() override { Refresh(); }
    // The total and its comment (a missing list leaves the comment as it is).
    void Refresh();

    void OnOKClicked();
    void OnGamePageClicked() { OpenLink(Info.Link); }
    void OnPrivacyPolicyClicked() { OpenLink(PrivacyPolicyDocURL); }

    // The first entry whose bound holds the total, else the last comment.
    static const std::string& CommentFor(int32_t total, const std::vector<AchievementFlavorText>& flavors,
                                         const AchievementFlavorText& last);
    // Only a web address is handed to the system (http or https, with a host, nothing that
    // could be read as more than one argument).
    static bool IsWebLink(const std::string& url);

private:
    void OpenLink(const std::string& url) const;
};

}  // namespace tg
