/*
 * Builds the outfit shop and keeps its large picture and filter in step with the carousel.
 * LoadData fetches the catalog and InitializeGuns creates the views from the shop list;
 * SelectedItem needs both, and answers 0 until they are there. SetItemIcon copies the given item's
 * pictures, colours and name to the large display. Filtering hides views and does not remove them,
 * so the views are built once and reused.
 */
#include "outfits/OutfitShopManager.h"

#include "core/EventManager.h"
#include "outfits/OutfitMarketView.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

RAILSHOT_COMPONENT(OutfitShopManager) {
    OutfitShopManager::ReflectShop(t);
    t.Field("_allFilter", &OutfitShopManager::_allFilter)
        .Field("_itemName", &OutfitShopManager::_itemName)
        .Field("_itemSleeve", &OutfitShopManager::_itemSleeve);
    t.Op("Open", &OutfitShopManager::Open).Op("Close", &OutfitShopManager::Close);
}

void OutfitShopManager::LoadData() {
    _data = OutfitData::Load();
}

void OutfitShopManager::InitializeGuns() {
    // The loaded list doubles as the mark that the views were built; without this test a second
    // call would add every outfit again.
    if (_shopData) return;
    _shopData = OutfitShopData::Load();
    platform::RectTransform* content = _content.Get();
    const platform::TemplateAsset* view = _itemView.Get();
    if (!content || !view) {
        platform::Log::Error(
            "OutfitShopManager: no item container or item view; the shop is empty");
        return;
    }
    for (const OutfitShopModel& model : _shopData->outfits) {
        platform::Object* made = GetWorld()->Instantiate(*view, content->GetObject());
        if (!made) continue;
        // The count already includes the new view: with 3 children it goes to index 2, the end, so
        // the views follow the list's order.
        made->transform().SetSiblingIndex(static_cast<int>(content->transform().ChildCount()) - 1);
        // Done after the view is placed under the content, because the view looks for its carousel
        // among its parents.
        if (auto* v = made->GetComponent<OutfitMarketView>()) v->SetOutfitInfo(model);
    }
}

int OutfitShopManager::SelectedItem() {
    // The worn outfit's place in the shop list, so the list may be in any order.
    if (!_data || !_shopData) return 0;
    // If the list holds RoboHand and then MikiHand, a worn MikiHand gives 1, although its type
    // value is 0. A worn outfit that is not sold here falls back to the first place.
    const int index = _shopData->IndexOf(_data->GetSelectedOutfit().outfit);
    return index < 0 ? 0 : index;
}

void OutfitShopManager::SetItemIcon(platform::Object* item) {
    if (platform::AudioSource* s = _selectSound.Get()) {
        // Stopped first so that quick scrolling starts the sound afresh for each item.
        s->Stop();
        s->Play();
    }
    auto* view = item ? item->GetComponent<OutfitMarketView>() : nullptr;
    if (!view) return;
    if (platform::Image* big = _itemSprite.Get()) {
        big->SetSprite(view->outfitShopModel.mainSprite);
        big->SetColor(view->outfitShopModel.handColor);
    }
    if (platform::Image* sleeve = _itemSleeve.Get())
        sleeve->SetColor(view->outfitShopModel.sleeveColor);
    if (platform::Text* name = _itemName.Get()) name->SetText(view->GetOutfit().name);
}

void OutfitShopManager::SetFilter(int group) {
    // Views includes the hidden ones, so a later filter can bring them back. A group of -1 shows
    // them all.
    for (OutfitMarketView* v : Views()) {
        const bool shown =
            group == -1 || static_cast<int>(v->outfitShopModel.gunGroupType) == group;
        v->GetObject()->SetActive(shown);
    }
    // The carousel lays out only what is shown, so it arranges again after a filter.
    if (platform::Carousel* c = _carousel.Get()) c->StartAutoArranging();
}

void OutfitShopManager::OnEnable() {
    // Set without notifying, so that resetting the toggle does not itself set off a filter change,
    // and before the base class runs its own opening steps.
    if (platform::Toggle* all = _allFilter.Get()) all->SetIsOnWithoutNotify(true);
    ShopManagerBase::OnEnable();
}

// Collected from the content's children at each call. A child without an OutfitMarketView is
// skipped, so a position here need not equal its child index.
std::vector<OutfitMarketView*> OutfitShopManager::Views() const {
    std::vector<OutfitMarketView*> out;
    platform::RectTransform* content = _content.Get();
    if (!content) return out;
    for (size_t i = 0; i < content->transform().ChildCount(); ++i)
        if (auto* v =
                content->transform().GetChild(i)->GetObject()->GetComponent<OutfitMarketView>())
            out.push_back(v);
    return out;
}

void OutfitShopManager::Open() {
    EventManager::OnButtonClick.Raise();
    GetObject()->SetActive(true);
}

void OutfitShopManager::Close() {
    EventManager::OnButtonClick.Raise();
    GetObject()->SetActive(false);
}
