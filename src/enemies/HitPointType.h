#pragma once

// Which part of an enemy (or a boss) a hit collider is.
enum class HitPointType {
    Head = 0,  // takes the head-shot damage and counts as a head shot
    Body = 1,  // any other collider: takes the body damage
};
