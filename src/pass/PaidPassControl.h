#pragma once
// The season pass panel: the player's rank (tiers completed with the "TotalRank" points and
// the points into the next tier), one row per tier with its free and premium reward, the
// list brought to the tier in progress, and the badge that counts the rewards to claim.
#include <memory>
#include <string>

#include "pass/PaidPassData.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class PaidPassControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Button> _closePanel;
    platform::Ref<platform::Object> passsPanel;       // the panel object
    platform::Ref<platform::RectTransform> _content;  // the tier rows, one child per tier
    platform::Ref<platform::Carousel> _list;          // scrolls the rows (vertical)
    platform::TemplateRef _rowTemplate;               // makes the rows the content lacks (optional)
    platform::Ref<platform::Text> _currentRankText;
    platform::Ref<platform::Text> _needRankText;
    platform::Ref<platform::Text> _rankLevelText;
    platform::Ref<platform::Image> _rankHandler;      // the tier progress fill
    platform::Ref<platform::Object> _notification;    // the badge
    platform::Ref<platform::Text> _notificationText;  // the badge's count (optional)

    std::shared_ptr<const PaidPassData> _data;
    int rankLevel = 0;  // tiers completed
    int totalRank = 0;
    int currentXp = 0;             // points into the tier in progress
    int _isNotificationCount = 0;  // rewards that can be claimed
    float max = 0.f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetRankState();
    // Gives every row its tier (and makes the rows the content lacks).
    void InstantiateBoxes();
    // Brings the tier in progress into view.
    void SetPosition();
    void ClosePaidPanel();
    void OpenPaidPanel();
    void SetNotification(int delta);
    // Adds rank points to "TotalRank" (never past the 32-bit limit).
    static void SetRank(int rank);
    void OpenTutorial() {}

    // The rewards that can be claimed now, from the stored rank and claims (for a badge on the
    // menu, without the panel).
    static int ClaimableCount();

private:
    platform::Routine PositionWhenLaidOut();
};
