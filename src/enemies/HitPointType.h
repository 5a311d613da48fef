#pragma once

// Which damage a hit collider takes.
enum class HitPointType : int {
    Head = 0,  // takes the head-shot damage, counts as a head shot
    Body = 1,  // any other collider: takes the body damage
};
