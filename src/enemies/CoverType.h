#pragma once

// The pose an enemy takes once it reaches its cover; each sets one animation bool.
enum class CoverType {
    RightCover = 0,  // "RightCover"
    LeftCover = 1,   // "LeftCover"
    BendCover = 2,   // "BendCover"
    Normal = 3,      // "Aim": stands and aims
};
