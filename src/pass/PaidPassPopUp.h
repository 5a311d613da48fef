#pragma once
// The pop-up of an item reward the player owns already: it shows the item and pays the
// reward's diamonds instead.
#include "core/Singleton.h"
#include "pass/PaidPassData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class PaidPassPopUp : public Singleton<PaidPassPopUp> {
public:
    platform::Ref<platform::Object> _goldPopUp;
    platform::Ref<platform::Object> _diamondIcon;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Text> _goldText;
    platform::Ref<platform::Object> _closeIcon;

    void SetInfo(const PaidPassModel& model);
    void Close();

    static constexpr float kCloseDelay = 0.5f;

private:
    platform::Routine ShowClose(int diamonds);
};
