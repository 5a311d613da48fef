/*
 * Fills the shop's carousel with one view per listed gun and keeps the big picture, name and
 * filter in step with it. LoadData and InitializeGuns must run before SelectedItem can find the
 * selected gun. SetItemIcon takes the picture and name from the given item's view, and
 * UpdateWeapon plays the upgrade effect when the shared weapon data reports one. That subscription
 * lasts only while the shop is enabled.
 */
#include "economy/GunShopManager.h"

#include "economy/GunMarketView.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

RAILSHOT_COMPONENT(GunShopManager) {
    GunShopManager::ReflectShop(t);
    t.Field("_animator", &GunShopManager::_animator)
        .Field("_allFilter", &GunShopManager::_allFilter)
        .Field("_itemName", &GunShopManager::_itemName);
    t.Op("Open", &GunShopManager::Open).Op("Close", &GunShopManager::Close);
}

void GunShopManager::LoadData() {
    _data = WeaponData::Load();
}

void GunShopManager::InitializeGuns() {
    // The views are built once; reopening the shop reuses them.
    if (_gunData) return;
    _gunData = GunShopData::Load();
    platform::RectTransform* content = _content.Get();
    const platform::TemplateAsset* view = _itemView.Get();
    if (!content || !view) {
        platform::Log::Error("GunShopManager: no item container or item view; the shop is empty");
        return;
    }
    for (const GunShopModel& model : _gunData->guns) {
        platform::Object* made = GetWorld()->Instantiate(*view, content->GetObject());
        if (!made) continue;
        // Moves the new view to the end, so the views follow the list order: with 5 children it
        // gets index 4. SelectedItem counts on this, since it returns a place in the list.
        made->transform().SetSiblingIndex(static_cast<int>(content->transform().ChildCount()) - 1);
        if (auto* v = made->GetComponent<GunMarketView>()) v->SetGunInfo(model);
    }
}

int GunShopManager::SelectedItem() {
    // The selected gun's place in the shop list, so the list may be in any order.
    if (!_data || !_gunData) return 0;
    const int index = _gunData->IndexOf(_data->GetSelectedWeapon().weapon);
    // A selected gun the shop does not list falls back to the first place.
    return index < 0 ? 0 : index;
}

void GunShopManager::SetItemIcon(platform::Object* item) {
    if (platform::AudioSource* s = _selectSound.Get()) {
        // Stopping first restarts the sound when items change faster than it plays.
        s->Stop();
        s->Play();
    }
    if (platform::Animator* a = _animator.Get()) a->SetEnabled(false);
    auto* view = item ? item->GetComponent<GunMarketView>() : nullptr;
    if (platform::Image* big = _itemSprite.Get(); big && view)
        big->SetSprite(view->gunShopModel.sprite);
    if (platform::Text* name = _itemName.Get(); name && view) name->SetText(view->Gun().name);
}

void GunShopManager::SetFilter(int group) {
    platform::RectTransform* content = _content.Get();
    if (!content) return;
    // Goes over the hidden views as well, since Views does not test the active state; that is how
    // a gun hidden by one filter comes back with the next.
    for (GunMarketView* v : Views()) {
        const bool shown = group == -1 || static_cast<int>(v->gunShopModel.gunGroupType) == group;
        v->GetObject()->SetActive(shown);
    }
    // Arranging comes last because the set of shown views has just changed.
    if (platform::Carousel* c = _carousel.Get()) c->StartAutoArranging();
}

void GunShopManager::UpdateWeapon(const Weapon*) {
    if (platform::Animator* a = _animator.Get()) {
        // SetItemIcon and OnDisable switch the animator off, so it has to be enabled again before
        // it can play for the upgrade.
        a->SetEnabled(true);
        a->Rebind();
    }
    // The big picture jumps as the gun levels up.
    if (platform::Image* big = _itemSprite.Get()) {
        platform::Transform& t = big->transform();
        // A second upgrade within 0.35 seconds would otherwise leave two tweens driving the same
        // scale. The picture then restarts at 1.25 and shrinks back to 1.
        platform::Tweens::Kill(&t, false, platform::TweenProperty::Scale);
        t.SetLocalScale(platform::vec3(1.25f));
        platform::Tweens::Scale(t, 1.f, 0.35f);
    }
}

void GunShopManager::OnEnable() {
    // Resets the filter to All without a notification, so FilterBase does not send a filter event
    // while the shop is still opening.
    if (platform::Toggle* all = _allFilter.Get()) all->SetIsOnWithoutNotify(true);
    ShopManagerBase::OnEnable();
    if (_data) _data->OnUpdateWeapon.Subscribe(this, &GunShopManager::UpdateWeapon);
}

void GunShopManager::OnDisable() {
    ShopManagerBase::OnDisable();
    if (platform::Animator* a = _animator.Get()) a->SetEnabled(false);
    // The weapon data is shared and outlives a closed shop, so leaving the listener would add
    // another one at each opening.
    if (_data) _data->OnUpdateWeapon.Unsubscribe(this, &GunShopManager::UpdateWeapon);
}

// Collected from the container on each call, skipping children that have no gun view; a missing
// container gives an empty list.
std::vector<GunMarketView*> GunShopManager::Views() const {
    std::vector<GunMarketView*> out;
    platform::RectTransform* content = _content.Get();
    if (!content) return out;
    for (size_t i = 0; i < content->transform().ChildCount(); ++i)
        if (auto* v = content->transform().GetChild(i)->GetObject()->GetComponent<GunMarketView>())
            out.push_back(v);
    return out;
}

void GunShopManager::Open() {
    EventManager::OnButtonClick.Raise();
    GetObject()->SetActive(true);
}

void GunShopManager::Close() {
    EventManager::OnButtonClick.Raise();
    GetObject()->SetActive(false);
}
