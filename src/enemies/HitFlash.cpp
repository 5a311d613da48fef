/*
 * Tints renderers briefly and brings them back to their resting colours. Capture stores those
 * colours by position in the list, so Flash needs the same renderers in the same order.
 */
#include "enemies/HitFlash.h"

#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

Color Tint(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Tween ColorTo(Renderer* r, const Color& end, float seconds) {
    return Tweens::To<Color>(
        r, [r] { return r->GetColor(); }, [r](Color c) { r->SetColor(c); }, end, seconds);
}

}  // namespace

void HitFlash::Capture(const std::vector<Ref<Renderer>>& renderers) {
    rest_.clear();
    // An empty reference still gets an entry, which keeps the positions aligned.
    for (const auto& r : renderers) rest_.push_back(r ? r->GetColor() : Color::White());
}

void HitFlash::Flash(const std::vector<Ref<Renderer>>& renderers, const Color& tint, float in,
                     float out, int repeats) {
    if (rest_.size() != renderers.size()) rest_.resize(renderers.size(), Color::White());
    for (size_t i = 0; i < renderers.size(); ++i) {
        Renderer* r = renderers[i].Get();
        if (!r) continue;
        // Returning to the stored colour, not the current one, keeps overlapping flashes from
        // leaving a tint behind.
        const Color rest = rest_[i];
        if (repeats <= 1) {
            ColorTo(r, Tint(rest, tint), in).OnComplete([r, rest, out] { ColorTo(r, rest, out); });
            continue;
        }
        Sequence s = Tweens::NewSequence();
        for (int k = 0; k < repeats; ++k) {
            s.Append(ColorTo(r, Tint(rest, tint), in));
            s.Append(ColorTo(r, rest, out));
        }
    }
}
