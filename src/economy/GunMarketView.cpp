/*
 * Shows one gun of the shop and answers whether it is owned. SetGunInfo must come first: it loads
 * the weapon data, finds the carousel, stores the shop entry and draws the markers. After that
 * each carousel selection redraws them through SelectedControl. The ad progress lives in the
 * preferences, one counter per weapon type, and GunShopButtonsControl reads and writes it through
 * the static methods.
 */
#include "economy/GunMarketView.h"

#include <cstdio>

#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"

RAILSHOT_COMPONENT(GunMarketView) {
    t.Field("_gunIcon", &GunMarketView::_gunIcon)
        .Field("_upgradeIcon", &GunMarketView::_upgradeIcon)
        .Field("_rwIcon", &GunMarketView::_rwIcon)
        .Field("_selectedImage", &GunMarketView::_selectedImage)
        .Field("_check", &GunMarketView::_check)
        .Field("_lock", &GunMarketView::_lock)
        .Field("_rwCount", &GunMarketView::_rwCount)
        .Field("_weaponName", &GunMarketView::_weaponName);
}

namespace {
void Show(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

int GunMarketView::WatchedCount(WeaponType type) {
    return platform::PrefsStore::GetInt(WeaponTypeName(type) + "RW", 0);
}

void GunMarketView::SetWatchedCount(WeaponType type, int count) {
    platform::PrefsStore::SetInt(WeaponTypeName(type) + "RW", count);
}

void GunMarketView::InitDatas() {
    _data = WeaponData::Load();
    // A carousel already found is already subscribed to, so a second SetGunInfo must stop here or
    // the listener would be added again. The walk upward ends at the nearest carousel.
    if (_carousel) return;
    for (platform::Transform* p = transform().Parent(); p; p = p->Parent())
        if (auto* c = p->GetObject()->GetComponent<platform::Carousel>()) {
            _carousel = c;
            c->onSelection.Subscribe(this, &GunMarketView::SelectedControl);
            break;
        }
}

void GunMarketView::OnDestroy() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &GunMarketView::SelectedControl);
}

void GunMarketView::SetGunInfo(const GunShopModel& model) {
    InitDatas();
    gunShopModel = model;
    if (platform::Image* icon = _gunIcon.Get()) icon->SetSprite(model.sprite);
    StateControl();
}

const Weapon& GunMarketView::Gun() const {
    if (!_data) return WeaponData::Load()->GetWeapon(gunShopModel.weaponType);
    return _data->GetWeapon(gunShopModel.weaponType);
}

// Not a pure query: a gun with an Owned entry gets its bought flag stored on the first call, so
// later calls end at the first test. A gun with an empty buy list is owned without that flag.
bool GunMarketView::IsOwned() const {
    const Weapon& gun = Gun();
    if (gun.IsBoughtWeapon() || gunShopModel.buyTypes.empty()) return true;
    if (gunShopModel.Find(BuyType::Owned)) {
        gun.SetIsBoughtWeapon(true);
        return true;
    }
    return false;
}

// Starts from the locked look and lifts it only for an owned gun. With 2 ads watched and a
// Rewarded count of 5, a locked gun's label reads "2/5".
void GunMarketView::StateControl() {
    const Weapon& gun = Gun();
    Show(_rwIcon, false);
    Show(_lock, true);
    Show(_check, false);
    if (platform::Text* name = _weaponName.Get()) name->SetText(gun.name);
    if (!IsOwned()) {
        if (const BuyModel* rw = gunShopModel.Find(BuyType::Rewarded)) {
            Show(_rwIcon, true);
            if (platform::Text* label = _rwCount.Get())
                label->SetText(std::to_string(WatchedCount(gunShopModel.weaponType)) + "/" +
                               rw->Label());
        }
        return;
    }
    Show(_lock, false);
    Show(_upgradeIcon, !gun.IsMaxLevel());
    Show(_check, _data && _data->SelectedWeapon() == static_cast<int>(gun.weapon));
}

void GunMarketView::SelectedControl(platform::Object* item) {
    StateControl();
    if (item == GetObject()) {
        Show(_selectedImage, true);
    } else {
        // The views that lost the centre go back to normal size.
        Show(_selectedImage, false);
        transform().SetLocalScale(platform::vec3(1.f));
    }
}
