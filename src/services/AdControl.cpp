/*
 * Forwards a rewarded request to its subscribers; with none, the failure action runs before
 * OnLoadRewarded(false) goes out.
 */
#include "services/AdControl.h"

void AdControl::RequestRewarded(const Action& onSuccess, const Action& onFailure) {
    if (OnShowRewarded.Count() == 0) {
        if (onFailure) onFailure();
        OnLoadRewarded.Raise(false);
        return;
    }
    OnShowRewarded.Raise(onSuccess, onFailure);
}

void AdControl::RemoveAllListeners() {
    OnShowRewarded.Clear();
    OnLoadRewarded.Clear();
}
