#pragma once
// The strip of pack pages on the main menu, one page per pack side by side in the content
// of its own scroll view: dragged sideways (held at the first and the last page) and, let
// go, gliding to the nearest page or, thrown, to the next; moved a page at a time by the
// arrows and by GoToPage. It refreshes the pages' bonus corners and passes their buttons on
// to the main menu.
// of its own scroll view: dragged sideways (kept within the first and the last page) or
// moved a page at a time by the arrows or a notch of the mouse wheel over it. It refreshes
// the pages' bonus corners and passes their buttons on to the main menu.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "levels/PlayState.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
class ScrollView;
class Selectable;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class LevelsPack;
class MainMenuController;
class PackView;

class PacksPanel : public eng::Component {
public:
    // Fills a fresh object with a page (a PackView and its widgets).
    std::function<void(eng::GameObject&)> PackViewTemplate;
    // Shown in place of the pages when there is no pack: why, so that the player knows the
    // game's files are damaged rather than the menu empty.
    eng::ui::Text* NoPacksText = nullptr;

    void Awake() override;
    void Start() override;
    // The wheel turns the pages.
    void Update() override;
    // The pages follow the panel's width (the window may change shape), on the same page.
    void LateUpdate() override;

    // One page per pack, in order, each set up and its bonus corner shown; without packs, the
    // problems that kept them from loading.
    void Create(MainMenuController* mainMenu, const std::vector<std::shared_ptr<LevelsPack>>& packs,
                const std::vector<std::string>& problems = {});
    // What NoPacksText says.
    static std::string NoPacksMessage(const std::vector<std::string>& problems);
    // Shows the page of that pack (nothing for a pack without one).
    void ScrollToPack(const LevelsPack* pack);
    void RefreshPackBonusStatus(PackView& view);
    void RefreshAllPackBonusStatus();
    void OnNextPackClicked(const LevelsPack* pack);
    void OnPrevPackClicked(const LevelsPack* pack);
    // A page's rewarded video closed: the main menu refreshes the pages and asks for the next video.
    void OnRewardClosed(PackView& view);
    void OnPackLevelClicked(LevelsPack& pack, int32_t level);
    void OnPlayAdventureClicked(LevelsPack& pack, LevelSize size);
    void RewardWithBonus(PackView& view);
    // Keeps the content between the last page (left) and the first.
    void OnScrolled(float scrollPos);

    const std::vector<PackView*>& Views() const { return _views; }
    MainMenuController* MainMenu() const { return _mainMenu; }
    float PageWidth() const { return _sizeOfAView.x; }
    int PageCount() const { return static_cast<int>(_views.size()); }
    // The content's position: 0 on the first page, -page width on the second, ...
    float ScrollX() const;
    // The page the content shows most of, or the one it is gliding to.
    int CurrentPage() const;
    // Glides to page n (0 the first; kept between the first and the last), or jumps there.
    void GoToPage(int n, bool glide = true);
    // Moves by pages (negative: back), kept within the first and the last.
    void TurnPages(int pages);
    // Where the keys start on the menu: the next level to play on the page shown.
    eng::ui::Selectable* PreferredFocus() const;

private:
    void PlacePages();

    eng::ui::ScrollView* _scroll = nullptr;
    eng::ui::RectTransform* _rect = nullptr;
    MainMenuController* _mainMenu = nullptr;
    std::vector<LevelsPack*> _packs;
    std::vector<PackView*> _views;
    eng::Vec3 _sizeOfAView;
    float _xSizeOfContents = 0;
    float _wheel = 0;  // notches turned towards the next page, not yet a whole one
};

}  // namespace tg
