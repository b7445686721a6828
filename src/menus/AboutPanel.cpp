/*
 * Fills the about panel's labels and decides which links may leave the game. Start writes the
 * texts that stay the same, while Refresh runs each time the panel is enabled and writes the
 * diamond total with its comment. Both link buttons go through OpenLink, which hands on only what
 * IsWebLink accepts.
 */
#include "menus/AboutPanel.h"

#include <cctype>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "levels/GameAchievements.h"

namespace tg {

namespace {

void SetText(eng::ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// Only text is lowered, so prefix must already be in lower case. The cast is needed because
// tolower is undefined for negative char values.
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
    SetText(DataFolder, "data folder: " + eng::Files::UserDir());
}

void AboutPanel::Refresh() {
    SetText(DiamondsWon, std::to_string(GameAchievements::DiamondsWon));
    if (!DiamondsWonFlavors) return;
    SetText(DiamondsWonFlavorComment,
            CommentFor(GameAchievements::DiamondsWon, *DiamondsWonFlavors, DiamondsWonFlavorsLastComment));
}

const std::string& AboutPanel::CommentFor(int32_t total, const std::vector<AchievementFlavorText>& flavors,
                                          const AchievementFlavorText& last) {
    // The first match wins, so bounds must rise along the list: with bounds 10 and 50, a total of
    // 10 takes the first comment, 11 the second and 51 the last one.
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
    // The host: what stands between the scheme and the path, query or fragment, without a
    // user before '@' or a port after ':' ("https://?x", "https://user@:80/" have none).
    std::string authority = url.substr(host, url.find_first_of("/?#", host) - host);
    // Cutting at the last '@' leaves just the host and port, even when the user part contains an
    // '@' itself.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (authority.empty() || authority[0] == ':') return false;
    // A bracketed IPv6 host needs its closing bracket and something inside, so "[::1]" passes
    // while "[" and "[]" do not.
    if (authority[0] == '[' && (authority.find(']') == std::string::npos || authority[1] == ']')) return false;
    // The whole link is scanned, not just the host. Without the cast, bytes from 0x80 up would be
    // negative where char is signed, and would be refused as if they were control characters.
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
    // A given OpenURL takes the place of the engine; with neither present the click does nothing.
    if (OpenURL)
        OpenURL(url);
    else if (eng::Engine::Exists())
        eng::Engine::It().OpenURL(url);
}

}  // namespace tg
