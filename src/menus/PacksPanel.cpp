/*
 * Builds one page per pack, lays the pages side by side in the scroll content and shows one of
 * them by moving that content's x offset. Create fills _packs and _views in the same order, so a
 * page number indexes both. The offset and the page width are the shared state: CurrentPage works
 * the page out from them, while the wheel and the arrows end in ScrollToPack, which sets the
 * offset. Awake has to find the rect and the scroll view before Start can attach the scroll
 * listener. Button presses from the pages go on to the main menu when there is one.
 */
#include "menus/PacksPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "levels/LevelsPack.h"
#include "menus/MainMenuController.h"
#include "menus/PackView.h"
#include "play/ScreenServices.h"

namespace tg {

using eng::ui::RectTransform;

void PacksPanel::Awake() {
    _rect = RectTransform::Of(gameObject());
    _scroll = gameObject().GetComponent<eng::ui::ScrollView>();
}

void PacksPanel::Start() {
    if (_scroll) _scroll->onValueChanged.AddListener([this](float position) { OnScrolled(position); });
}

// Five problems give the first three and then "(and 2 more)"; three or fewer are listed without
// that last line.
std::string PacksPanel::NoPacksMessage(const std::vector<std::string>& problems) {
    std::string text = "No level packs could be loaded: the game's files are damaged (reinstalling mends them).";
    constexpr size_t kShown = 3;
    for (size_t i = 0; i < problems.size() && i < kShown; ++i) text += "\n\n" + problems[i];
    if (problems.size() > kShown) text += "\n\n(and " + std::to_string(problems.size() - kShown) + " more)";
    return text;
}

// Only raw pointers to the packs are kept, so the caller's shared pointers must keep them alive
// for as long as the strip uses them.
void PacksPanel::Create(MainMenuController* mainMenu, const std::vector<std::shared_ptr<LevelsPack>>& packs,
                        const std::vector<std::string>& problems) {
    if (NoPacksText) {
        NoPacksText->gameObject().SetActive(packs.empty());
        NoPacksText->text = packs.empty() ? NoPacksMessage(problems) : "";
    }
    // Set before the loop, since RefreshPackBonusStatus reads it for each new page.
    _mainMenu = mainMenu;
    _packs.clear();
    for (const auto& pack : packs) _packs.push_back(pack.get());
    _views.assign(_packs.size(), nullptr);
    // Without a rect the width is 0; LateUpdate places the pages again once it finds a positive
    // one.
    const float width = _rect ? _rect->Size().x : 0;
    _sizeOfAView = {width, 0, 0};
    eng::Transform* content = _scroll && _scroll->content ? &_scroll->content->transform() : &transform();
    const size_t n = _packs.size();
    for (size_t j = 0; j < n; ++j) {
        LevelsPack* pack = _packs[j];
        bool highlightPrev = false, highlightNext = false;
        // An arrow pulses for a new pack at any distance on its side: with three packs and only
        // the last one new, pages 0 and 1 both highlight next.
        for (size_t k = 0; k < n; ++k)
            if (k != j && _packs[k]->IsNew()) (k < j ? highlightPrev : highlightNext) = true;
        const std::string name = "Pack " + (pack->IsAdventureMode ? pack->Name : pack->Dir);
        eng::GameObject* obj = gameObject().GetScene().Instantiate(
            name,
            [this](eng::GameObject& o) {
                if (PackViewTemplate) PackViewTemplate(o);
            },
            content);
        auto* view = obj->GetComponent<PackView>();
        if (!view) view = obj->AddComponent<PackView>();
        view->Setup(this, pack, j > 0, highlightPrev, j + 1 < n, highlightNext);
        _views[j] = view;
        RefreshPackBonusStatus(*view);
    }
    // How far left the content may go, which is the last page's offset: three pages 800 wide give
    // 1600. Testing n keeps the unsigned n - 1 from wrapping when there are no packs.
    _xSizeOfContents = width * static_cast<float>(n > 0 ? n - 1 : 0);
    PlacePages();
}

void PacksPanel::PlacePages() {
    const float width = _sizeOfAView.x;
    for (size_t i = 0; i < _views.size(); ++i) {
        if (!_views[i]) continue;
        RectTransform* page = RectTransform::Of(_views[i]->gameObject());
        if (!page) continue;
        page->SetAnchors({0, 0}, {0, 1});
        page->pivot = {0, 0.5f};
        page->sizeDelta = {width, 0};
        page->anchoredPosition = {width * static_cast<float>(i), 0};
    }
    if (_scroll && _scroll->content) _scroll->content->sizeDelta = {width * static_cast<float>(_views.size()), 0};
    if (_scroll) {
        _scroll->pageWidth = width;
        _scroll->pageCount = static_cast<int>(_views.size());
    }
}

void PacksPanel::LateUpdate() {
    if (!_rect || _views.empty()) return;
    const float width = _rect->Size().x;
    if (width == _sizeOfAView.x || width <= 0) return;
    // Read before the width changes, because the offset still belongs to the old one: -800 is page
    // 2 of pages 400 wide but would read as page 1 at 800. During a glide this is the page it was
    // heading for, and ScrollToPack below lands there at once.
    const int page = CurrentPage();
    _sizeOfAView = {width, 0, 0};
    _xSizeOfContents = width * static_cast<float>(_views.size() - 1);
    PlacePages();
    if (page >= 0 && page < static_cast<int>(_packs.size())) ScrollToPack(_packs[static_cast<size_t>(page)]);
}

float PacksPanel::ScrollX() const { return _scroll && _scroll->content ? _scroll->content->anchoredPosition.x : 0.f; }

int PacksPanel::CurrentPage() const {
    if (_sizeOfAView.x <= 0 || _views.empty()) return 0;
    // In mid-glide the offset lies between pages, so the target answers instead; a wheel turn
    // during a glide therefore counts from where it is going.
    if (_scroll && _scroll->IsGliding()) return _scroll->Page();
    // The nearest page: an offset of -1000 with pages 800 wide gives 1.25, so page 1.
    const int page = static_cast<int>(std::lround(-ScrollX() / _sizeOfAView.x));
    return std::clamp(page, 0, static_cast<int>(_views.size()) - 1);
}

void PacksPanel::GoToPage(int n, bool glide) {
    // An empty strip must leave here, as the clamp below needs an upper bound of at least 0.
    if (!_scroll || _views.empty()) return;
    _scroll->GoToPage(std::clamp(n, 0, PageCount() - 1), glide);
}

void PacksPanel::ScrollToPack(const LevelsPack* pack) {
    auto it = std::find(_packs.begin(), _packs.end(), pack);
    if (it == _packs.end() || !_scroll || !_scroll->content) return;
    const float i = static_cast<float>(it - _packs.begin());
    // Movement is ended first, or a glide or throw under way could carry the content off the page
    // set here.
    _scroll->StopMovement();
    _scroll->content->anchoredPosition = {-i * _sizeOfAView.x, 0};
}

void PacksPanel::Update() {
    const float notches = eng::Input::MouseWheel();
    if (notches == 0 || !_rect || _views.empty()) return;
    // Only over the strip itself, not over a panel that covers it.
    const eng::Vec2 mouse = eng::Input::MousePosition();
    const auto* pointers = gameObject().GetScene().FindObjectOfType<eng::ui::PointerEvents>();
    // The object hit may be a widget deep inside a page, so its parents are climbed until this
    // panel or the root is reached.
    bool over = false;
    for (const eng::GameObject* o = pointers ? pointers->Raycast(mouse) : nullptr; o && !over;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        over = o == &gameObject();
    if (!over) return;
    // Turned away from the player: back a page; towards: on to the next.
    _wheel -= notches;
    // Whole notches turn pages and the fraction waits in _wheel: three turns of 0.4 towards the
    // player make 1.2, which is one page on with 0.2 kept. The cast cuts towards zero, so both
    // directions behave alike.
    const int pages = static_cast<int>(_wheel);
    _wheel -= static_cast<float>(pages);
    TurnPages(pages);
}

void PacksPanel::TurnPages(int pages) {
    if (_views.empty() || pages == 0) return;
    const int page = std::clamp(CurrentPage() + pages, 0, static_cast<int>(_packs.size()) - 1);
    ScrollToPack(_packs[static_cast<size_t>(page)]);
}

eng::ui::Selectable* PacksPanel::PreferredFocus() const {
    if (_views.empty()) return nullptr;
    const PackView* view = _views[static_cast<size_t>(CurrentPage())];
    return view ? view->PreferredFocus() : nullptr;
}

void PacksPanel::OnNextPackClicked(const LevelsPack* pack) {
    if (_packs.size() < 2) return;
    // The last pack is left out of the search, so it + 1 is a real element; the size check above
    // keeps end() - 1 off an empty vector.
    auto it = std::find(_packs.begin(), _packs.end() - 1, pack);
    if (it != _packs.end() - 1) ScrollToPack(*(it + 1));
}

void PacksPanel::OnPrevPackClicked(const LevelsPack* pack) {
    if (_packs.size() < 2) return;
    auto it = std::find(_packs.begin() + 1, _packs.end(), pack);
    if (it != _packs.end()) ScrollToPack(*(it - 1));
}

void PacksPanel::OnScrolled(float) {
    if (!_scroll || !_scroll->content) return;
    eng::Vec2& at = _scroll->content->anchoredPosition;
    // Three pages 800 wide hold the offset between -1600 and 0.
    const float clamped = std::clamp(at.x, -_xSizeOfContents, 0.f);
    if (clamped == at.x) return;
    at.x = clamped;
    // At an end the content stays, however fast it was thrown; a glide there goes on.
    if (!_scroll->IsGliding()) _scroll->StopMovement();
}

void PacksPanel::RefreshPackBonusStatus(PackView& view) {
    LevelsPack* pack = view.Pack();
    if (!pack) return;
    // A pending bonus comes before the offer of a video; without a main menu the corner stays
    // empty in either case.
    if (pack->Bonus() != RewardBonusType::NONE && _mainMenu) {
        const MainMenuController::BonusVisuals look = _mainMenu->GetPackBonusVisuals(*pack);
        view.ShowBonus(look.sprite, look.text);
    } else if (_mainMenu && _mainMenu->Ads().IsRewardedVideoLoaded()) {
        view.ShowVideoAdButton();
    } else {
        view.ShowNoBonus();
    }
}

void PacksPanel::RefreshAllPackBonusStatus() {
    for (PackView* view : _views)
        if (view) RefreshPackBonusStatus(*view);
}

void PacksPanel::OnRewardClosed(PackView&) {
    if (!_mainMenu) return;
    _mainMenu->OnVideoAdClosed();
    _mainMenu->LoadNewVideoAd();
}

void PacksPanel::OnPackLevelClicked(LevelsPack& pack, int32_t level) {
    if (_mainMenu) _mainMenu->OnPackLevelClicked(pack, level);
}

void PacksPanel::OnPlayAdventureClicked(LevelsPack& pack, LevelSize size) {
    if (_mainMenu) _mainMenu->RequestAdventure(pack, size);
}

void PacksPanel::RewardWithBonus(PackView& view) {
    if (_mainMenu) _mainMenu->OnVideoRewarded(&view);
}

}  // namespace tg
