#pragma once

// The fighting style of an ordinary enemy (stored as its number in scene data).
enum class EnemyTypes {
    Meele = 0,         // walks up and strikes; its hits also raise OnPlayerGetMeeleDamage
    LongDistance = 1,  // aims and shoots from range
    Thrower = 2,       // throws a projectile along an arc
    Explode = 3,       // walks up and blows itself up
    Boss = 4,          // reserved for bosses: an ordinary enemy of this type never attacks
};
