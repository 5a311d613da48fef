#include "app/bot/BasicSkills.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/bot/Bot.h"
#include "core/LevelData.h"
#include "platform/outside/AdsHouseAdView.h"
#include "platform/outside/AdsStandIn.h"
#include "platform/outside/ConsentFormView.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace app {

using namespace platform;

bool ConsentSkill::Step(Bot& bot, World& world) {
    ConsentFormView* form = form_.Get();
    if (!form || !form->GetObject()->ActiveInHierarchy()) {
        // The form is shown on top of the scene (a top-level object, kept across scenes), at
        // any moment: the top-level objects are looked at while none is up, never the whole
        // scene.
        form = nullptr;
        for (Object* root : world.Roots()) {
            if (!root->ActiveInHierarchy()) continue;
            if ((form = root->GetComponent<ConsentFormView>())) break;
        }
        form_ = form;
    }
    if (!form) return false;
    if (bot.hand() == Bot::Hand::Dragging) bot.Release();
    Button* accept = form->acceptButton.Get();
    Button* confirm = form->confirmButton.Get();
    Button* press = form->MainPageShown() ? accept : confirm;
    bot.TapButton(world, press ? press->GetObject() : nullptr);
    return true;
}

bool AdSkill::Step(Bot& bot, World& world) {
    AdsStandIn* ads = world.FindSystem<AdsStandIn>();
    Object* shown = ads ? ads->ShownAd() : nullptr;
    if (!shown) {
        watching_ = false;
        return false;
    }
    if (!watching_) {  // a new ad: hands off the game, watch it from the start
        watching_ = true;
        bot.CountAd();
        if (bot.hand() == Bot::Hand::Dragging) bot.Release();
        bot.WaitUntil(Time::RealTime() + 0.4);
    }
    auto* view = shown->GetComponentInChildren<AdsHouseAdView>();
    Button* close = view ? view->closeButton.Get() : nullptr;
    if (close) bot.TapButton(world, close->GetObject());  // shown once the reward is earned
    return true;
}

void PanelSkill::OnBusEvent(Bot&, const char* name) {
    if (std::strcmp(name, "OnWin") == 0 || std::strcmp(name, "OnFail") == 0) claimTried_ = false;
}

bool PanelSkill::Step(Bot& bot, World& world) {
    if (!bot.Ready()) return false;
    auto rank = [this](Object* o) {
        if (NameHas(o, "claim")) return claimTried_ ? 4 : 0;
        if (NameHas(o, "next") || NameHas(o, "skip")) return 1;
        if (NameHas(o, "restart")) return 3;
        return 2;
    };
    std::vector<Button*> buttons = world.FindObjectsOfType<Button>();
    std::stable_sort(buttons.begin(), buttons.end(), [&](Button* a, Button* b) {
        return rank(a->GetObject()) < rank(b->GetObject());
    });
    auto* ui = world.FindSystem<EventSystem>();
    for (Button* b : buttons) {
        Object* o = b->GetObject();
        if (!b->IsInteractable()) continue;
        if (!NameHas(o, "win") && !NameHas(o, "fail") && !NameHas(o, "panel")) continue;
        if (NameHas(o, "settings")) continue;
        if (NameHas(o, "multiply")) continue;  // the spin is OffersSkill's
        vec2 c;
        if (!UiScreenCenter(o, &c)) continue;
        Object* top = ui ? ui->Raycast(c) : nullptr;
        if (top && top != o && !top->transform().IsChildOf(&o->transform()))
            continue;  // something lies over it
        // The balances are told as the panel is left (a claim's ad pays on top first); after a
        // level that ends with a chest or a gun shop, once the next level is up.
        const LevelInfo& level = LevelData::Load()->GetCurrentLevelInfo();
        if (NameHas(o, "claim"))
            claimTried_ = true;
        else if (!NameHas(o, "win") || !(level.levelEndChest || level.levelEndShop))
            bot.TellResult();
        bot.TapAt(c);
        return true;
    }
    return false;
}

bool StartSkill::Step(Bot& bot, World& world) {
    vec2 p;
    if (!bot.FreePoint(world, &p)) return false;
    bot.TapAt(p);
    return true;
}

}  // namespace app
