/*
 * Keeps the statistics labels in step with the carousel: while enabled, each selection runs
 * ShowInfo, which reads the gun from the item's GunMarketView. Current values are written for
 * every gun, gains only for an owned gun that can still be upgraded.
 */
#include "economy/GunShopWeaponInfo.h"

#include "economy/GunMarketView.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(GunShopWeaponInfo) {
    t.Field("_carousel", &GunShopWeaponInfo::_carousel)
        .Field("_damageCurrent", &GunShopWeaponInfo::_damageCurrent)
        .Field("_damageUpgrade", &GunShopWeaponInfo::_damageUpgrade)
        .Field("_bulletCountCurrent", &GunShopWeaponInfo::_bulletCountCurrent)
        .Field("_bulletCountUpgrade", &GunShopWeaponInfo::_bulletCountUpgrade);
}

std::string GunShopWeaponInfo::UpgradeText(int gain) {
    return "+ " + std::to_string(gain);
}

void GunShopWeaponInfo::Awake() {
    _weaponData = WeaponData::Load();
}

void GunShopWeaponInfo::OnEnable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Subscribe(this, &GunShopWeaponInfo::ShowInfo);
}

void GunShopWeaponInfo::OnDisable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &GunShopWeaponInfo::ShowInfo);
}

void GunShopWeaponInfo::ShowInfo(platform::Object* item) {
    GunMarketView* view = item ? item->GetComponent<GunMarketView>() : nullptr;
    _gunMarketView = view;
    // A null item, or one without a view, clears _gunMarketView but leaves the labels showing the
    // previous gun.
    if (!view) return;
    const Weapon& gun = view->Gun();
    auto set = [](const platform::Ref<platform::Text>& t, const std::string& s) {
        if (platform::Text* label = t.Get()) label->SetText(s);
    };
    set(_damageCurrent, std::to_string(gun.DamageBody()));
    set(_bulletCountCurrent, std::to_string(gun.BulletCount()));
    set(_damageUpgrade, "");
    set(_bulletCountUpgrade, "");
    // The gains were blanked above, so returning here leaves no stale numbers. Below the maximum
    // level, damage 40 now and 48 next reads "+ 8".
    if (!view->IsOwned() || gun.IsMaxLevel()) return;
    const WeaponInfo& next = gun.NextWeaponInfo();
    set(_damageUpgrade, UpgradeText(next.damageBody - gun.DamageBody()));
    set(_bulletCountUpgrade, UpgradeText(next.bulletCount - gun.BulletCount()));
}
