/*
 * Does all its work in Awake: it finds an audio source, puts the current gun's clip on it if that
 * loads, and plays it.
 */
#include "weapons/GunShotSFX.h"

#include <set>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(GunShotSFX) {
    t.Field("audioSource", &GunShotSFX::audioSource);
}

void GunShotSFX::Awake() {
    // Scheduled before the early return below, so an object without a source is removed too.
    Destroy(GetObject(), kLifetime);
    AudioSource* source = audioSource.Get();
    if (!source) source = GetComponent<AudioSource>();
    if (!source) {
        Log::Warning("GunShotSFX on '" + GetObject()->Path() + "': no audio source");
        return;
    }
    WeaponController* gun = WeaponController::instance.Get();
    if (gun && !gun->shootSound.empty()) {
        std::string error;
        // The set of reported names is static because each object serves a single shot; a set kept
        // per object would report the same name every time. A failed load leaves the source's clip
        // as it was.
        if (AudioClipRef clip = AudioClip::Load(gun->shootSound, &error))
            source->clip = clip;
        else if (static std::set<std::string> warned; warned.insert(gun->shootSound).second)
            // Once per name: a missing sound would otherwise be reported on every shot.
            Log::Warning("GunShotSFX: shot sound '" + gun->shootSound + "': " + error +
                         "; playing the sound object's own clip");
    }
    source->Play();
}
