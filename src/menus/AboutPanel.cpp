#include "menus/AboutPanel.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "levels/GameAchievements.h"

namespace tg {

namespace {

void SetText(eng::ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void AboutPanel::Start() {
    SetText(GameName, Info.GameName);
    SetText(Version, Info.Version);
    SetText(Author, Info.Author);
}

void AboutPanel::Refresh() {
    SetText(DiamondsWon, std::to_string(GameAchievements::DiamondsWon));
    if (!DiamondsWonFlavors) return;
    SetText(DiamondsWonFlavorComment,
            CommentFor(GameAchievements::DiamondsWon, *DiamondsWonFlavors, DiamondsWonFlavorsLastComment));
}

const std::string& AboutPanel::CommentFor(int32_t total, const std::vector<AchievementFlavorText>& flavors,
                                          const AchievementFlavorText& last) {
    for (const AchievementFlavorText& f : flavors)
        if (f.MaxValue >= total) return f.Comment;
    return last.Comment;
}

void AboutPanel::OnOKClicked() { gameObject().SetActive(false); }

bool AboutPanel::IsWebLink(const std::string& url) {
    size_t host = 0;
    if (StartsWithNoCase(url, "https://"))
        host = 8;
    else if (StartsWithNoCase(url, "http://"))
        host = 7;
    else
        return false;
    if (url.size() <= host || url[host] == '/') return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '\\' || c == '`' || c == 0x7f)
            return false;
    return true;
}

void AboutPanel::OpenLink(const std::string& url) const {
    if (!IsWebLink(url)) {
        eng::Log::Warning("about panel: not opening \"" + url + "\": only http and https links are opened");
        return;
    }
    if (OpenURL)
        OpenURL(url);
    else if (eng::Engine::Exists())
        eng::Engine::It().OpenURL(url);
}

}  // namespace tg
