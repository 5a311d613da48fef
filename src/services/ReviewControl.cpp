#include "services/ReviewControl.h"

#include "platform/outside/ReviewPrompt.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "services/RemoteConfigManager.h"

using namespace platform;

RAILSHOT_COMPONENT(ReviewControl) {
    t.Field("askWhenDue", &ReviewControl::askWhenDue);
    t.Op("RequestReview", &ReviewControl::RequestReview);
}

void ReviewControl::Start() {
    _reviewManager = ReviewPrompt::Instance();
    _levelData = LevelData::Load();
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance())
        rateLevel = remote->GetRateLevel(_levelData->LastLevel());
    if (askWhenDue) RequestReview();
}

void ReviewControl::RequestReview() {
    if (!rateLevel || !_levelData) return;
    const int played = _levelData->PlayedLevel();
    if (PrefsStore::GetInt(kAskedKey, -1) == played) return;
    PrefsStore::SetInt(kAskedKey, played);
    StartRoutine(LaunchReviewFlow());
}

Routine ReviewControl::LaunchReviewFlow() {
    co_await Wait(kLaunchDelay);
    ReviewPrompt* prompt = _reviewManager ? _reviewManager : ReviewPrompt::Instance();
    // The answers come on a later frame; the routine waits for each (it ends with the scene).
    // The prompt's callbacks share the state, as they may outlive the routine; the waits
    // only look at it through the routine's own local.
    auto state = std::make_shared<int>(0);  // 0 waiting, 1 info in, 2 error, 3 flow finished
    auto info = std::make_shared<ReviewInfo>();
    prompt->RequestReviewFlow([state, info](int error, ReviewInfo i) {
        *info = i;
        *state = error == 0 ? 1 : 2;
    });
    co_await WaitUntil([&state] { return *state != 0; });
    if (*state == 2) co_return;
    prompt->LaunchReviewFlow(*info, [state] { *state = 3; });
    co_await WaitUntil([&state] { return *state == 3; });
}
