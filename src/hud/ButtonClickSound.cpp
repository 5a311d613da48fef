/*
 * Plays one click sound for presses that arrive by two routes, the buttons' own onClick and the
 * game-wide OnButtonClick event. OnEnable subscribes to both and keeps the list of buttons, which
 * OnDisable uses to undo exactly those subscriptions.
 */
#include "hud/ButtonClickSound.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

using namespace platform;

RAILSHOT_COMPONENT(ButtonClickSound) {
    t.Field("click", &ButtonClickSound::click);
    t.Field("buttons", &ButtonClickSound::buttons);
    t.Op("Click", &ButtonClickSound::Click);
}

void ButtonClickSound::OnEnable() {
    EventManager::OnButtonClick.Subscribe(this, &ButtonClickSound::Click);
    Object* root = buttons.Get();
    if (!root) root = transform().Root()->GetObject();
    // The panels that are hidden now (win, fail, settings) have their buttons too.
    for (Button* b : root->GetComponentsInChildren<Button>(true)) {
        b->onClick.Subscribe(this, &ButtonClickSound::Click);
        // Kept as references, so a button destroyed before OnDisable is skipped there.
        listened_.emplace_back(b);
    }
}

void ButtonClickSound::OnDisable() {
    EventManager::OnButtonClick.Unsubscribe(this, &ButtonClickSound::Click);
    for (auto& ref : listened_)
        if (Button* b = ref.Get()) b->onClick.Unsubscribe(this, &ButtonClickSound::Click);
    listened_.clear();
}

void ButtonClickSound::Click() {
    // A button whose handler also raises OnButtonClick gets here twice in one frame, and the
    // second call stops at this test. The frame is recorded only once a clip is found.
    if (Time::FrameCount() == lastFrame_) return;
    AudioSource* source = click.Get();
    if (!source) source = GetComponent<AudioSource>();
    if (!source || !source->clip) return;
    lastFrame_ = Time::FrameCount();
    // Quick presses ring over each other rather than cut each other off.
    source->PlayOneShot(source->clip, 1.f);
}
