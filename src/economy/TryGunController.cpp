#include "economy/TryGunController.h"

#include <algorithm>
#include <utility>

#include "core/EventManager.h"
#include "economy/GunOwnership.h"
#include "economy/RewardedReady.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(TryGunController) {
    t.Base<SingletonBase>();
    t.Field("_gunImage", &TryGunController::_gunImage)
        .Field("_damageInfo", &TryGunController::_damageInfo)
        .Field("_bulletCount", &TryGunController::_bulletCount)
        .Field("_freeButton", &TryGunController::_freeButton)
        .Field("_noButton", &TryGunController::_noButton)
        .Field("_animator", &TryGunController::_animator)
        .Field("_gunName", &TryGunController::_gunName);
    t.Op("ClosePanel", &TryGunController::ClosePanel)
        .Op("ShowRewarded", &TryGunController::ShowRewarded);
}

void TryGunController::Awake() {
    if (!AwakeSingleton()) return;
    if (platform::Object* p = Panel()) p->SetActive(false);
    if (platform::Button* b = _freeButton.Get())
        b->onClick.Subscribe(this, &TryGunController::ShowRewarded);
    if (platform::Button* b = _noButton.Get())
        b->onClick.Subscribe(this, &TryGunController::ClosePanel);
}

platform::Object* TryGunController::Panel() const {
    if (transform().ChildCount() == 0) return nullptr;
    return transform().GetChild(0)->GetObject();
}

bool TryGunController::PanelShown() const {
    const platform::Object* p = Panel();
    return p && p->ActiveSelf();
}

void TryGunController::SetWeapon(WeaponType type) {
    // A mission plays with the gun it gives; only campaign levels lend one.
    if (MissionWinCanvasControl::IsOpenMissionLevel() || !RewardedAdReady()) return;
    _isBought = false;
    _weaponType = type;
    _weaponData = WeaponData::Load();
    _gunShopData = GunShopData::Load();
    const std::string name = WeaponTypeName(type);
    if (IsGunOwned(*_weaponData, *_gunShopData, type)) {
        platform::Log::Debug(name + "   : is Bought");
        _isBought = true;
        // A fresh random order each time: every unowned gun has the same chance.
        std::vector<std::pair<float, size_t>> keyed;
        for (size_t i = 0; i < _gunShopData->guns.size(); ++i)
            keyed.emplace_back(platform::Random::Value(), i);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        guns.clear();
        for (const auto& [key, i] : keyed) guns.push_back(_gunShopData->guns[i]);
        for (const GunShopModel& g : guns) {
            if (IsGunOwned(*_weaponData, *_gunShopData, g.weaponType)) continue;
            platform::Log::Debug(name + "   : is not  Bought");
            _isBought = false;
            _weaponType = g.weaponType;
            break;
        }
        if (_isBought) return;  // every gun is owned: no offer
    }
    const Weapon& gun = _weaponData->GetWeapon(_weaponType);
    const int index = _gunShopData->IndexOf(_weaponType);
    if (platform::Image* image = _gunImage.Get(); image && index >= 0)
        image->SetSprite(_gunShopData->guns[static_cast<size_t>(index)].sprite);
    if (platform::Text* t = _damageInfo.Get()) t->SetText(std::to_string(gun.DamageBody()));
    if (platform::Text* t = _bulletCount.Get()) t->SetText(std::to_string(gun.BulletCount()));
    if (platform::Text* t = _gunName.Get()) t->SetText(gun.name);
    platform::Log::Debug(WeaponTypeName(_weaponType) + "   : is select");
    ShowPanel();
}

void TryGunController::ShowPanel() {
    if (platform::Object* p = Panel()) p->SetActive(true);
    platform::Time::SetTimeScale(0.f);  // the level waits for the answer
    if (platform::Animator* a = _animator.Get()) a->SetEnabled(true);
}

void TryGunController::ClosePanel() {
    if (platform::Object* p = Panel()) p->SetActive(false);
    platform::Time::SetTimeScale(1.f);
}

void TryGunController::ShowRewarded() {
    if (!PanelShown() || !RewardedAdReady()) return;
    // The panel waits behind the ad; the level may be gone by the time it ends.
    if (platform::Button* b = _freeButton.Get()) b->SetInteractable(false);
    const platform::Ref<TryGunController> self(this);
    AdControl::RequestRewarded(
        [self] {
            if (TryGunController* c = self.Get()) c->SuccessRewarded();
        },
        [self] {
            if (TryGunController* c = self.Get()) c->FailRewarded();
        });
}

void TryGunController::SuccessRewarded() {
    if (lent_) return;
    lent_ = true;
    if (platform::Button* b = _freeButton.Get()) b->SetInteractable(true);
    ClosePanel();
    platform::Log::Debug(WeaponTypeName(_weaponType) + "   : was selected");
    // Lent, not bought: the stored selection and bought flags stay as they are, so the next
    // level starts with the player's own gun.
    if (!_weaponData) _weaponData = WeaponData::Load();
    _weaponData->OnSelectWeapon.Raise(&_weaponData->GetWeapon(_weaponType));
    // The lent gun comes with a full magazine of its own: the HUD counts it from now on.
    EventManager::OnBulletUpdate.Raise();
}

void TryGunController::FailRewarded() {
    if (lent_) return;
    if (platform::Button* b = _freeButton.Get()) b->SetInteractable(true);
    // The offer stays open while another ad can be shown.
    if (RewardedAdReady())
        ShowPanel();
    else
        ClosePanel();
}
