/*
 * Leads the player through buying a first affordable gun: shop button, carousel, buy button, back
 * button. OnEnable locks the listed menu buttons and points the hand at the shop. While the
 * carousel is listened to, each selection goes through CheckItem, which points at the buy button
 * or asks for a swipe. Bought stores completion and points at the back button, whose click runs
 * CloseTutorial to undo the locks and listeners.
 */
#include "tutorial/GunTutorial.h"

#include "core/GameManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/GunShopData.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "tutorial/MainMenuTutorial.h"
#include "weapons/WeaponData.h"

using namespace platform;

RAILSHOT_COMPONENT(GunTutorial) {
    t.Field("_gunscontent", &GunTutorial::_gunscontent)
        .Field("carousel", &GunTutorial::carousel)
        .Field("_button", &GunTutorial::_button)
        .Field("_buyButton", &GunTutorial::_buyButton)
        .Field("_backButton", &GunTutorial::_backButton)
        .Field("_backButtonIcon", &GunTutorial::_backButtonIcon)
        .Field("_buttons", &GunTutorial::_buttons);
}

std::string GunTutorial::CompletedKey() const {
    return std::string(kCompletedKeyPrefix) + GetObject()->Name();
}

bool GunTutorial::Completed() const {
    return PrefsStore::GetInt(CompletedKey(), 0) == 1;
}

// Looks for one gun that is not owned and has a gold price within reach. A price equal to the gold
// counts: with 300 gold, unowned guns at 500 and 300 give true through the second. Guns without a
// gold price are passed over.
bool GunTutorial::AffordableGunExists(int gold) {
    const auto shop = GunShopData::Load();
    const auto weapons = WeaponData::Load();
    for (const GunShopModel& gun : shop->guns) {
        if (weapons->GetWeapon(gun.weaponType).IsBoughtWeapon()) continue;
        if (const BuyModel* buy = gun.Find(BuyType::Gold); buy && buy->count <= gold) return true;
    }
    return false;
}

void GunTutorial::OnEnable() {
    // The running_ test protects the recorded buttons. Enabling again during the lesson would
    // rebuild _buttonsActive while those buttons are locked, leaving it empty, and CloseTutorial
    // would then unlock nothing.
    if (Completed() || running_) return;
    if (!AffordableGunExists(GoldManager::Gold())) return;
    running_ = true;
    if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = false;
    Listen(true);
    // Only buttons that are interactable now are recorded, so CloseTutorial does not unlock one
    // that was already locked for another reason.
    _buttonsActive.clear();
    for (const Ref<Button>& b : _buttons)
        if (Button* button = b.Get(); button && button->interactable) _buttonsActive.push_back(b);
    for (const Ref<Button>& b : _buttonsActive)
        if (Button* button = b.Get()) button->SetInteractable(false);
    // The way in: the shop button (an unlock pop-up, if one comes, takes the hand first and
    // gives it back to the button when closed).
    if (MainMenuTutorial* hands = MainMenuTutorial::Instance())
        if (Button* shop = _button.Get()) hands->SetClickHand(shop->GetObject(), true);
}

void GunTutorial::OnDisable() {
    // The carousel has its own flag because its subscription can end before the others, here or in
    // Bought. The button listeners and running_ are left as they are.
    if (listeningCarousel_)
        if (Carousel* c = carousel.Get()) c->onSelection.Unsubscribe(this, &GunTutorial::CheckItem);
    listeningCarousel_ = false;
}

void GunTutorial::Listen(bool on) {
    // Repeated calls with the same state do nothing, so no handler is subscribed twice through
    // here.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        if (Button* b = _button.Get()) b->onClick.Subscribe(this, &GunTutorial::OnShopButton);
        if (Button* b = _backButton.Get()) b->onClick.Subscribe(this, &GunTutorial::CloseTutorial);
        if (Button* b = _buyButton.Get()) b->onClick.Subscribe(this, &GunTutorial::Bought);
        if (Carousel* c = carousel.Get()) c->onSelection.Subscribe(this, &GunTutorial::CheckItem);
        listeningCarousel_ = true;
    } else {
        if (Button* b = _button.Get()) b->onClick.Unsubscribe(this, &GunTutorial::OnShopButton);
        if (Button* b = _backButton.Get())
            b->onClick.Unsubscribe(this, &GunTutorial::CloseTutorial);
        if (Button* b = _buyButton.Get()) b->onClick.Unsubscribe(this, &GunTutorial::Bought);
        if (Carousel* c = carousel.Get()) c->onSelection.Unsubscribe(this, &GunTutorial::CheckItem);
        listeningCarousel_ = false;
    }
}

void GunTutorial::ShowSwipeHand() {
    // Keeps the player in the shop while a gun is still to be chosen; Bought unlocks the button
    // again.
    if (Button* back = _backButton.Get()) back->SetInteractable(false);
    // The sign gives the swipe direction: a target at local x -400 gives -1, while one at 0 or to
    // the right, or no target, gives 1.
    float way = 1.f;
    if (Object* target = _target.Get(); target && target->transform().LocalPosition().x < 0.f)
        way = -1.f;
    if (MainMenuTutorial* hands = MainMenuTutorial::Instance())
        hands->SetSwipeHand(_gunscontent.Get(), way);
}

void GunTutorial::CheckItem(Object* item) {
    GunMarketView* view = item ? item->GetComponent<GunMarketView>() : nullptr;
    // An empty selection, an item without a GunMarketView, an owned gun and one too dear or
    // without a gold price all fall through to the swipe hand. The price test matches
    // AffordableGunExists, so a gun that allowed the lesson to start is accepted here too.
    if (view && !view->IsOwned()) {
        const BuyModel* gold = view->gunShopModel.Find(BuyType::Gold);
        if (gold && gold->count <= static_cast<float>(GoldManager::Gold())) {
            // Remembered for ShowSwipeHand, which takes its direction from this gun if the player
            // moves on to one that fails the test.
            _target = item;
            if (MainMenuTutorial* hands = MainMenuTutorial::Instance()) {
                hands->CloseHandSwipe();
                if (Button* buy = _buyButton.Get()) hands->SetClickHand(buy->GetObject(), true);
            }
            return;
        }
    }
    ShowSwipeHand();
}

void GunTutorial::Bought() {
    if (Button* b = _button.Get()) b->onClick.Unsubscribe(this, &GunTutorial::OnShopButton);
    // Must stop before the back button is unlocked for good: the gun just bought is now owned, so
    // another selection event would make CheckItem show the swipe hand and lock the back button
    // again.
    if (Carousel* c = carousel.Get()) c->onSelection.Unsubscribe(this, &GunTutorial::CheckItem);
    listeningCarousel_ = false;
    if (Button* back = _backButton.Get()) back->SetInteractable(true);
    // Stored at the purchase step and not in CloseTutorial, so leaving the game before pressing
    // back does not repeat the lesson.
    PrefsStore::SetInt(CompletedKey(), 1);
    if (MainMenuTutorial* hands = MainMenuTutorial::Instance()) {
        hands->CloseHandSwipe();
        hands->SetClickHand(_backButtonIcon.Get(), true);
    }
}

// Gives back what OnEnable took: the recorded buttons, play and the hands.
void GunTutorial::CloseTutorial() {
    for (const Ref<Button>& b : _buttonsActive)
        if (Button* button = b.Get()) button->SetInteractable(true);
    _buttonsActive.clear();
    if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = true;
    if (MainMenuTutorial* hands = MainMenuTutorial::Instance()) {
        hands->CloseHandSwipe();
        hands->CloseHandClick();
    }
    Listen(false);
    // If the back button closed the lesson without Bought having run, the completion key is still
    // unset and a later OnEnable may start it again.
    running_ = false;
}
