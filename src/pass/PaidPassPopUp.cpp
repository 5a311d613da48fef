/*
 * Pays diamonds for a reward item that is owned already and shows the pop-up for it. SetInfo fills
 * the pop-up and pays, then ShowClose brings in the close button half a second later together with
 * the flying icons; Close just hides the pop-up. SetInfo has no check of its own against paying
 * twice: PaidPassButton::Claim stores the claim before calling it.
 */
#include "pass/PaidPassPopUp.h"

#include "economy/DiamondManager.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(PaidPassPopUp) {
    t.Base<SingletonBase>();
    t.Field("_goldPopUp", &PaidPassPopUp::_goldPopUp)
        .Field("_diamondIcon", &PaidPassPopUp::_diamondIcon)
        .Field("_icon", &PaidPassPopUp::_icon)
        .Field("_goldText", &PaidPassPopUp::_goldText)
        .Field("_closeIcon", &PaidPassPopUp::_closeIcon);
    t.Op("Close", &PaidPassPopUp::Close);
}

void PaidPassPopUp::SetInfo(const PaidPassModel& model) {
    if (platform::Image* icon = _icon.Get()) icon->SetSprite(model.item._itemIcon);
    // Hidden again each time, as the pop-up is reused and the last ShowClose left the button on.
    if (platform::Object* close = _closeIcon.Get()) close->SetActive(false);
    if (platform::Text* t = _goldText.Get()) t->SetText(std::to_string(model.goldCount));
    if (platform::Object* popUp = _goldPopUp.Get()) popUp->SetActive(true);
    // The diamonds are stored at once: closing the panel before the pop-up's close button
    // shows must not lose them. The icons fly when the close button comes.
    if (DiamondManager* diamonds = DiamondManager::Instance())
        diamonds->EarnGoldWithBuy(model.goldCount);
    if (GetObject()->ActiveInHierarchy()) StartRoutine(ShowClose(model.goldCount));
}

platform::Routine PaidPassPopUp::ShowClose(int) {
    co_await platform::Wait(kCloseDelay);
    if (platform::Object* close = _closeIcon.Get()) close->SetActive(true);
    if (DiamondManager* diamonds = DiamondManager::Instance())
        diamonds->SetCoinUIs(_diamondIcon.Get(), 20, false, true);
}

void PaidPassPopUp::Close() {
    if (platform::Object* popUp = _goldPopUp.Get()) popUp->SetActive(false);
}
