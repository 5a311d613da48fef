/*
 * Fills one row of the pass: it takes its number from its place among its siblings, sets the lock
 * against the panel's rank, and hands each reward to the button at the same index. The panel is
 * looked up through the parents, and a row that finds none counts as unlocked. PaidPassControl
 * calls SetButtons at every set-up, once its rank is known.
 */
#include "pass/PaidPassBoxControl.h"

#include "pass/PaidPassButton.h"
#include "pass/PaidPassControl.h"
#include "platform/scene/Registry.h"

RAILSHOT_COMPONENT(PaidPassBoxControl) {
    t.Field("_handler", &PaidPassBoxControl::_handler)
        .Field("_orderText", &PaidPassBoxControl::_orderText)
        .Field("_lockText", &PaidPassBoxControl::_lockText)
        .Field("_buttons", &PaidPassBoxControl::_buttons)
        .Field("_lockOverlay", &PaidPassBoxControl::_lockOverlay);
}

PaidPassControl* PaidPassBoxControl::Panel() const {
    for (const platform::Transform* p = transform().Parent(); p; p = p->Parent())
        if (auto* panel = p->GetObject()->GetComponent<PaidPassControl>()) return panel;
    return nullptr;
}

PaidPassButton* PaidPassBoxControl::GetFreeButton() const {
    return _buttons.empty() ? nullptr : _buttons[0].Get();
}

void PaidPassBoxControl::SetButtons(const PaidPassBox* box) {
    _passBox = box;
    // Has to be set before the buttons are filled, as they read it back in IsLevelDown. Sibling
    // index 0 is tier 1.
    _level = transform().SiblingIndex() + 1;
    for (const auto& t : {_orderText, _lockText})
        if (platform::Text* label = t.Get()) label->SetText(std::to_string(_level));
    // A row without a tier shows nothing of a reward.
    if (!box || box->passModels.empty()) {
        for (const auto& b : _buttons)
            if (PaidPassButton* button = b.Get()) button->GetObject()->SetActive(false);
        return;
    }
    const PaidPassControl* panel = Panel();
    // With rankLevel 2, tiers 1 and 2 are open and tier 3 is locked (2 < 3).
    const bool locked = panel && panel->rankLevel < _level;
    if (platform::Object* lock = _lockOverlay.Get()) lock->SetActive(locked);
    if (platform::Object* reached = _handler.Get()) reached->SetActive(!locked);
    for (size_t i = 0; i < _buttons.size(); ++i) {
        PaidPassButton* button = _buttons[i].Get();
        if (!button) continue;
        if (i < box->passModels.size())
            button->SetButton(box->passModels[i]);
        else
            button->GetObject()->SetActive(false);
    }
}
