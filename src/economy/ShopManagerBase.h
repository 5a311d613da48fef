#pragma once
// What the gun shop and the outfit shop share: item views in a snapping carousel, the centred
// item shown large, filter toggles by item group. T is the catalog the shop sells from.
//
// A shop builds its views once, at creation. Enabling it scrolls to the selected item and
// clears the filter; the carousel's selection drives every view and button refresh.
#include <memory>

#include "core/EventManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

template <class T>
class ShopManagerBase : public platform::Component {
public:
    // Scene data.
    platform::TemplateRef _itemView;  // one item view
    platform::Ref<platform::Carousel> _carousel;
    platform::Ref<platform::RectTransform> _content;  // the carousel's item container
    platform::Ref<platform::Image> _itemSprite;       // the centred item, large
    platform::Ref<platform::AudioSource> _selectSound;

    std::shared_ptr<const T> _data;

    // The carousel index of the selected item.
    virtual int SelectedItem() = 0;
    // The carousel's selection listener.
    virtual void SetItemIcon(platform::Object* item) = 0;
    // Builds the item views (once).
    virtual void InitializeGuns() = 0;
    // EventManager.OnSetFilter's listener; -1 shows every group.
    virtual void SetFilter(int group) = 0;

    void Awake() override {
        LoadData();
        if (platform::Carousel* c = _carousel.Get())
            c->onSelection.Subscribe(this, &ShopManagerBase::SelectionChanged);
        listening_ = true;
        InitializeGuns();
    }
    void Start() override {
        if (platform::Carousel* c = _carousel.Get()) c->ScrollTo(SelectedItem());
    }
    void OnEnable() override {
        if (_data) {
            if (!listening_)
                if (platform::Carousel* c = _carousel.Get())
                    c->onSelection.Subscribe(this, &ShopManagerBase::SelectionChanged);
            listening_ = true;
            if (platform::Carousel* c = _carousel.Get()) c->ScrollTo(SelectedItem());
            SetFilter(-1);
        }
        EventManager::OnSetFilter.Subscribe(this, &ShopManagerBase::FilterChanged);
        if (platform::Carousel* c = _carousel.Get()) c->StartAutoArranging();
    }
    void OnDisable() override {
        if (platform::Carousel* c = _carousel.Get())
            c->onSelection.Unsubscribe(this, &ShopManagerBase::SelectionChanged);
        listening_ = false;
        EventManager::OnSetFilter.Unsubscribe(this, &ShopManagerBase::FilterChanged);
    }

    // Registers the shared fields on the shop type D.
    template <class D>
    static void ReflectShop(platform::TypeBuilder<D>& t) {
        t.Field("_itemView", static_cast<platform::TemplateRef D::*>(&ShopManagerBase::_itemView))
            .Field("_carousel",
                   static_cast<platform::Ref<platform::Carousel> D::*>(&ShopManagerBase::_carousel))
            .Field("_content", static_cast<platform::Ref<platform::RectTransform> D::*>(
                                   &ShopManagerBase::_content))
            .Field("_itemSprite",
                   static_cast<platform::Ref<platform::Image> D::*>(&ShopManagerBase::_itemSprite))
            .Field("_selectSound", static_cast<platform::Ref<platform::AudioSource> D::*>(
                                       &ShopManagerBase::_selectSound));
    }

protected:
    // Loads the catalog into _data.
    virtual void LoadData() = 0;

private:
    void SelectionChanged(platform::Object* item) { SetItemIcon(item); }
    void FilterChanged(int group) { SetFilter(group); }
    bool listening_ = false;
};
