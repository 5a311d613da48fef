#pragma once

// How a gun fires.
enum class ShootType : int {
    OneShot = 0,    // one ray per finger lift
    Shotgun = 1,    // five pellet rays per finger lift
    Brust = 2,      // four rays 0.1 s apart per finger lift
    Automatic = 3,  // rays at the fire cool-down rate while the finger is held
};
