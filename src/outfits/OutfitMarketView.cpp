/*
 * Draws one shop entry from two sources: the model handed over by SetOutfitInfo (pictures,
 * colours, prices) and the preferences (owned, worn, ads watched). SetOutfitInfo comes first,
 * since the other methods look up the outfit by the model's type. After that each carousel
 * selection runs StateControl, which works out the whole state again, so the view keeps no copy of
 * it that could go stale.
 */
#include "outfits/OutfitMarketView.h"

#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"

RAILSHOT_COMPONENT(OutfitMarketView) {
    t.Field("_bgImage", &OutfitMarketView::_bgImage)
        .Field("_outfitIcon", &OutfitMarketView::_outfitIcon)
        .Field("_sleeveIcon", &OutfitMarketView::_sleeveIcon)
        .Field("_bgLockSprite", &OutfitMarketView::_bgLockSprite)
        .Field("_bgOpenSprite", &OutfitMarketView::_bgOpenSprite)
        .Field("_bgLockColor", &OutfitMarketView::_bgLockColor)
        .Field("_bgOpenColor", &OutfitMarketView::_bgOpenColor)
        .Field("_rwIcon", &OutfitMarketView::_rwIcon)
        .Field("_selectedImage", &OutfitMarketView::_selectedImage)
        .Field("_check", &OutfitMarketView::_check)
        .Field("_lock", &OutfitMarketView::_lock)
        .Field("_rwCount", &OutfitMarketView::_rwCount)
        .Field("_outfitName", &OutfitMarketView::_outfitName);
}

namespace {
void Show(const platform::Ref<platform::Object>& o, bool shown) {
    if (platform::Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

// The key is built from the type's name, so renaming a type would start its count at 0 again.
int OutfitMarketView::WatchedCount(OutfitType type) {
    return platform::PrefsStore::GetInt(OutfitTypeName(type) + "RW", 0);
}

// Replaces the stored number; the caller does the adding.
void OutfitMarketView::SetWatchedCount(OutfitType type, int count) {
    platform::PrefsStore::SetInt(OutfitTypeName(type) + "RW", count);
}

void OutfitMarketView::InitDatas() {
    _data = OutfitData::Load();
    // Keeps a second SetOutfitInfo from subscribing twice. When no carousel was found, the next
    // call searches again.
    if (_carousel) return;
    // Climbs from the direct parent and stops at the nearest carousel, so the view must already
    // sit under it.
    for (platform::Transform* p = transform().Parent(); p; p = p->Parent())
        if (auto* c = p->GetObject()->GetComponent<platform::Carousel>()) {
            _carousel = c;
            c->onSelection.Subscribe(this, &OutfitMarketView::SelectedControl);
            break;
        }
}

void OutfitMarketView::OnDestroy() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &OutfitMarketView::SelectedControl);
}

void OutfitMarketView::SetOutfitInfo(const OutfitShopModel& model) {
    InitDatas();
    // GetOutfit below reads the type from this model, so it is stored first.
    outfitShopModel = model;
    // The name is set once, when the view is built.
    if (platform::Text* name = _outfitName.Get()) name->SetText(GetOutfit().name);
    if (platform::Image* sleeve = _sleeveIcon.Get()) sleeve->SetColor(model.sleeveColor);
    StateControl();
}

const Outfit& OutfitMarketView::GetOutfit() const {
    if (!_data) return OutfitData::Load()->GetOutfit(outfitShopModel.outfitType);
    return _data->GetOutfit(outfitShopModel.outfitType);
}

// Not a pure query: an outfit owned from the start is written to the preferences as bought the
// first time it is asked about. A free one counts as owned without anything being stored.
bool OutfitMarketView::IsOwned() const {
    const Outfit& outfit = GetOutfit();
    if (outfit.IsBoughtOutfit() || outfitShopModel.buyTypes.empty()) return true;
    if (outfitShopModel.Find(BuyType::Owned)) {
        outfit.SetIsBoughtOutfit(true);
        return true;
    }
    return false;
}

bool OutfitMarketView::IsWorn() const {
    const auto data = _data ? _data : OutfitData::Load();
    return data->SelectedOutfit() == static_cast<int>(outfitShopModel.outfitType);
}

// Both markers are hidden first and shown again only where they apply, so an outfit that has just
// been bought loses its ad marker.
void OutfitMarketView::StateControl() {
    Show(_rwIcon, false);
    Show(_check, false);
    const bool owned = IsOwned();
    if (platform::Image* bg = _bgImage.Get()) {
        bg->SetSprite(owned ? _bgOpenSprite : _bgLockSprite);
        bg->SetColor(owned ? _bgOpenColor : _bgLockColor);
    }
    if (platform::Image* icon = _outfitIcon.Get()) {
        icon->SetSprite(owned ? outfitShopModel.openSprite : outfitShopModel.lockSprite);
        icon->SetColor(outfitShopModel.handColor);
    }
    Show(_lock, !owned);
    // The frame marks the worn outfit at every refresh.
    Show(_selectedImage, IsWorn());
    if (!owned) {
        // With 2 ads watched and a price label of "5" the text reads "2/5". An outfit without a
        // rewarded price shows just the lock.
        if (const BuyModel* rw = outfitShopModel.Find(BuyType::Rewarded)) {
            Show(_rwIcon, true);
            if (platform::Text* label = _rwCount.Get())
                label->SetText(std::to_string(WatchedCount(outfitShopModel.outfitType)) + "/" +
                               rw->Label());
        }
        return;
    }
    Show(_check, IsWorn());
}

// Every subscribed view hears every selection, so the one that was centred before returns to scale
// 1 here.
void OutfitMarketView::SelectedControl(platform::Object* item) {
    StateControl();
    // The centred view stands out a little.
    transform().SetLocalScale(platform::vec3(item == GetObject() ? kCentredScale : 1.f));
}
