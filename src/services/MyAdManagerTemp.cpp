/*
 * Starts the consent flow from a scene with nothing to run afterwards.
 */
#include "services/MyAdManagerTemp.h"

#include "platform/scene/Registry.h"
#include "services/GdprManager.h"

void MyAdManagerTemp::Start() {
    if (GdprManager* gdpr = GdprManager::Instance()) gdpr->Init({});
}

RAILSHOT_COMPONENT(MyAdManagerTemp) {}
