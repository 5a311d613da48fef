/*
 * Wires the button on the same object to the link opener while the component is enabled. Both the
 * button and the scene operation go through Clicked, which drops the result that OpenDiscordLink
 * returns.
 */
#include "services/DiscordJoin.h"

#include "platform/outside/ServiceSettings.h"
#include "platform/outside/UrlOpener.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"

using namespace platform;

RAILSHOT_COMPONENT(DiscordJoin) {
    t.Op("OpenDiscordLink", &DiscordJoin::Clicked);
}

void DiscordJoin::OnEnable() {
    // Looked up at each enable, and OnDisable unsubscribes from this same stored reference.
    button = GetComponent<Button>();
    if (Button* b = button.Get()) b->onClick.Subscribe(this, &DiscordJoin::Clicked);
}

void DiscordJoin::OnDisable() {
    if (Button* b = button.Get()) b->onClick.Unsubscribe(this, &DiscordJoin::Clicked);
}

bool DiscordJoin::OpenDiscordLink() {
    Log::Debug("Discord Open");
    const std::string url = ServiceSettings::GetString(kUrlSetting);
    // The opener refuses anything but http and https (file:, javascript:, app schemes).
    return UrlOpener::OpenURL(url);
}
