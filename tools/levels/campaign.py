"""Chapters two to eight, level by level, as tools/levels/generate.py reads them.

A level is a walk of beats from the start at (0, 0, -6), heading +z:
  stop(bend, turn, group, cover=, barrels=, props=, sniper=, length=)
      walk `length` metres (16 to the first area, 30 from an area, 14 from a door or a glance),
      after turning the route by `bend` degrees, and halt at a stop area whose pose looks
      `turn` degrees off the route. `group` lists its enemies, each `<type><lateral>,<forward>`
      in metres from the area in the pose's frame (R gunslinger, M brawler, T bottle
      thrower, E dynamite man); `~a,b` adds a patrol to that second point, a leading `^`
      makes the enemy appear from nothing. `barrels` and `props` are points in the same
      frame. `sniper=True` marks the stops meant for the sniper rifle.
  door(bend, length=)   a kick door across the route (18 m past an area by default)
  look(bend, turn, time, sight=(template, distance))   the character glances aside
The last area of a level is its finish: clearing it wins.
Landmarks are (beat number, template, lateral, forward, yaw off the route).
"""


def stop(bend, turn, group, cover=False, barrels=None, props=None, sniper=False, length=None):
    b = {"kind": "stop", "bend": bend, "turn": turn, "group": group, "cover": cover,
         "barrels": barrels, "props": props, "sniper": sniper}
    if length is not None:
        b["length"] = length
    return b


def door(bend=0, length=None):
    b = {"kind": "door", "bend": bend}
    if length is not None:
        b["length"] = length
    return b


def look(bend, turn, time=1.0, sight=None):
    return {"kind": "look", "bend": bend, "turn": turn, "time": time, "sight": sight}


def level(name, beats, landmarks=(), **extra):
    d = {"name": name, "beats": beats, "landmarks": list(landmarks)}
    d.update(extra)
    return d


# ------------------------------------------------------------------ difficulty
# The stats of each enemy type at the start of chapter two; every chapter after it adds the
# fractions of DIFFICULTY (health, damage and speed up, cool-downs and first-shot waits
# down) by its place on CURVE, and each level of a chapter a fifth of a step more.
ENEMY_BASE = {
    "R": {"health": 125, "damage": 12, "fireCoolDown": 2.5, "delayForFirstShoot": 2.0},
    "M": {"health": 150, "damage": 14, "fireCoolDown": 1.5, "delayForFirstShoot": 0.5, "speed": 2.5},
    "T": {"health": 135, "damage": 16, "fireCoolDown": 3.5, "delayForFirstShoot": 2.5},
    "E": {"health": 90, "damage": 18, "fireCoolDown": 1.0, "delayForFirstShoot": 0.2, "speed": 3.2},
}
DIFFICULTY = {"health": 0.25, "damage": 0.5, "rate": 0.05, "speed": 0.02}
# How far each chapter is into the curve, in steps of DIFFICULTY: chapter three climbs at
# once (the starting pistol no longer wins there), the chapters after it one step each.
# A sniper stop's group stands far off (26 to 34 m) and each of them goes down to one rifle
# shot (the rifle does 100); their damage and rate follow the curve like everyone's, and the
# groups grow from three (chapters two and three) to four.
SNIPER_HEALTH = 100
CURVE = {2: 2.6, 3: 2.8, 4: 5.3, 5: 5.95, 6: 6.1, 7: 6.2, 8: 6.4}
# Each level of a chapter is this much further into the curve than the one before it.
LEVEL_STEP = 0.1


def reward(chapter, index):
    """Gold, diamonds and rank of a level: rising with the campaign; the fifth pays most."""
    boss = index == 4
    gold = 200 + 60 * (chapter - 2) + 20 * index + (120 if boss else 0)
    diamond = 2 + (chapter - 2) + index // 2 + (3 if boss else 0)
    rank = 20 + 4 * (chapter - 2) + 2 * index + (10 if boss else 0)
    return {"gold": gold, "diamond": diamond, "rank": rank}


# The level-end offers of each chapter: the chest after its second level, the gun shop after
# its fourth, with two guns the chapter's purse reaches for (discount in per cent; the ad
# button pays `levelEndRwCount`).
CHEST_AT = 1
SHOP_AT = 3
SHOPS = {
    2: ("Shotgun", 25, "AK47", 20, 60),
    3: ("AK47", 30, "Raygun", 20, 70),
    4: ("Minigun", 25, "ColorGun", 30, 80),
    5: ("Raygun", 30, "Minigun", 20, 90),
    6: ("Guitar", 25, "OldGun", 40, 100),
    7: ("ColorGun", 30, "AK47", 35, 110),
    8: ("Minigun", 40, "Guitar", 30, 120),
}


def offers(chapter, index):
    """The level-end chest or gun shop of a level's record, if it has one."""
    if index == CHEST_AT:
        return {"levelEndChest": True}
    if index == SHOP_AT and chapter in SHOPS:
        g1, d1, g2, d2, ad = SHOPS[chapter]
        return {"levelEndShop": True, "weaponType1": g1, "disCount1": d1,
                "weaponType2": g2, "disCount2": d2, "levelEndRwCount": ad}
    return {}


# ------------------------------------------------------------------ chapters

CANYON = {
    "number": 2, "key": "red_rock_canyon", "name": "Red Rock Canyon", "setting": "Canyon",
    "music": "music_red_rock",
    "doorWall": ("look/Fence", 1.05, 2.1), "areaProps": ["look/BoulderRed", "look/Crate", "look/DeadTree"],
    "alongside": [("look/CanyonWall", -19, 13, 90), ("look/CanyonWall", 19, 13, 90)],
    "scatter": [("look/Rock", 3, (6, 13)), ("look/Cactus", 3, (6, 14)), ("look/DeadTree", 2, (7, 14)),
                ("look/BoulderRed", 2, (7, 13)), ("look/Mesa", 1, (30, 45))],
    "levels": [
        level("Dry Gulch", [
            stop(0, -8, "R-3,12 M0,9 T3,13"),
            door(),
            stop(-12, 12, "R-3,13 M0,9~3,10 E2,11 T4,14", cover=True, barrels="-5,13", props="1.5,12.5"),
            look(10, -45, sight=("look/Mesa", 34)),
            stop(8, 0, "R-4,13 R3,13 M0,9 E-1,11", cover=True, props="-1,13.5"),
        ], landmarks=[(0, "look/Cactus", 5, 4, 0)]),
        level("Rattlesnake Pass", [
            stop(10, -10, "R-2,12 T2,14 M0,9~-3,10"),
            door(-15),
            stop(0, 15, "R-3,12 E0,10 T3,14 M2,12", cover=True, barrels="4,14"),
            stop(-20, -10, "R-4,13 R2,13 M0,9 E-2,10", props="0,13"),
            stop(15, 0, "R-3,13 T3,14 M0,9 E1,11", cover=True, barrels="-4,14"),
            stop(0, 10, "R-4,26 R3,28 R0,31", cover=True, sniper=True),
        ], tryGun=True, weaponType="Thompson"),
        level("The Narrows", [
            stop(0, 10, "R-3,12 M1,12 E-1,11 T3,13"),
            look(-10, 50),
            door(0),
            stop(-10, -12, "R-3,13 R3,12 M0,9~3,10", cover=True, props="1,12.5"),
            stop(18, 8, "T-3,14 R3,13 E0,10 M-1,9", barrels="3,14.5"),
            stop(-8, 0, "R-4,13 R0,14 R4,13 M0,9 E2,10", cover=True),
        ]),
        level("Vulture Ridge", [
            stop(-10, -10, "R-3,12 T3,13 M0,9 E2,11"),
            door(10),
            stop(0, 12, "R-4,13 R2,13 M-1,9~2,10 E0,11", cover=True, barrels="-4,14.5"),
            look(15, -50, sight=("look/Mesa", 36)),
            stop(0, -5, "T-3,14 T3,14 R0,12 M0,9", cover=True, props="-2,12.5"),
            stop(-15, 10, "R-4,13 R3,13 M0,9 E-1,11 T1,15", cover=True),
            stop(10, -10, "R-5,27 R2,29~5,29 R-1,32", cover=True, sniper=True),
        ]),
        level("Red Rock Showdown", [
            stop(0, 0, "R-3,12 M0,9~3,10 T3,14 E-1,11"),
            door(),
            stop(-10, 10, "R-4,13 R3,13 M0,9 E1,11", cover=True, barrels="4,14"),
            stop(10, -8, "R-3,13 R3,13 T0,15 M0,9 E-2,11", cover=True),
        ], short=True),
    ],
}

MINE = {
    "number": 3, "key": "silverlode_mine", "name": "Silverlode Mine", "setting": "Mine",
    "music": "music_silverlode", "trailWidth": 4,
    "doorWall": ("look/RockPile", 1.4, 2.6), "doorArch": "look/TimberFrame",
    "areaProps": ["look/OreCart", "look/RockPile", "look/Crate"],
    "alongside": [("look/TimberFrame", 0, 9, 0), ("look/Lantern", -4.6, 11, 0)],
    "scatter": [("look/RockPile", 4, (6, 12)), ("look/OreCart", 2, (6, 11)), ("look/Lantern", 1, (5, 8)),
                ("look/MineEntrance", 1, (16, 24)), ("look/Headframe", 1, (20, 30))],
    "levels": [
        level("The Diggings", [
            stop(0, 8, "R3,12 M0,9 T-3,13 E-1,11 R-1.5,15"),
            door(),
            stop(10, -12, "R3,13 M0,9~-3,10 E-2,11 T-4,14 R-1.5,15", cover=True, props="-1.5,12.5"),
            look(-10, 50, sight=("look/Headframe", 24)),
            stop(-10, 0, "R4,13 R-3,13 M0,9 E1,11 R-1.5,15", cover=True, barrels="4.5,14"),
            stop(8, 10, "R3,12 R-3,13 T0,15 M0,9 E-1,11 R-1.5,15", cover=True),
        ], landmarks=[(0, "look/MineEntrance", 9, 20, -90)]),
        level("Lantern Shaft", [
            stop(0, -10, "R2,12 T-2,14 M0,9~3,10 E-1,11 R-1.5,15", cover=True),
            door(10),
            stop(0, 12, "R3,12 E0,10 T-3,14 M-2,12 R-1.5,15", cover=True, barrels="-4,14"),
            stop(-15, -8, "R4,13 R-2,13 M0,9 E2,10 T-4,15 R-1.5,15", cover=True, props="0,13"),
            stop(15, 0, "R3,13 R-3,13 M0,9 E-1,11 R-1.5,15", cover=True),
            stop(-10, 8, "R-4,26 R4,27 R0,31~3,31", cover=True, sniper=True),
        ]),
        level("Ore Cart Run", [
            stop(8, 10, "R3,12 M0,9 E1,11 T-3,13 R-1.5,15"),
            look(0, -50, sight=("look/OreCart", 9)),
            door(-10),
            stop(0, -10, "R3,13 R-3,12 M0,9~-3,10 E-1,11 R-1.5,15", cover=True, props="1,12.5 -2,13.5"),
            stop(-12, 10, "T3,14 R-3,13 E0,10 M1,9 R5,13 R-1.5,15", barrels="-3,14.5"),
            stop(10, 0, "R4,13 R0,14 R-4,13 M0,9 E-2,10 R-1.5,15", cover=True),
        ], tryGun=True, weaponType="AK47"),
        level("The Deep Seam", [
            stop(0, -8, "R3,12 T-3,13 M0,9 E-2,11 R-1.5,15"),
            door(12),
            stop(0, 12, "R4,13 R-2,13 M1,9~-2,10 E0,11 T-4,15 R-1.5,15", cover=True, barrels="4,14.5"),
            stop(-14, -6, "T3,14 R-3,13 R0,12 M0,9 E2,10 R-1.5,15", props="2,12.5"),
            stop(8, 6, "R4,13 R-3,13 M0,9 E1,11 T-1,15 R-1.5,15", cover=True),
            stop(0, -8, "R-5,27 R-1,30 R4,28~1,28", cover=True, sniper=True),
        ], landmarks=[(3, "look/MineEntrance", 0, 26, -180)]),
        level("Mother Lode", [
            stop(0, 0, "R3,12 M0,9~-3,10 T-3,14 E1,11"),
            door(),
            stop(8, -10, "R4,13 R-3,13 M0,9 E-1,11", cover=True, barrels="-4,14"),
            stop(-8, 8, "R3,13 R-3,13 T0,15 M0,9 E2,11", cover=True),
        ], short=True),
    ],
}

RAILWAY = {
    "number": 4, "key": "iron_horse_line", "name": "Iron Horse Line", "setting": "Railway",
    "music": "music_iron_horse",
    "doorWall": ("look/Fence", 1.05, 2.1), "areaProps": ["look/Crate", "look/Barrel", "look/Crate"],
    "alongside": [("look/RailTrack", 8.5, 10, 0), ("look/TelegraphPole", -7, 16, 0)],
    "scatter": [("look/Crate", 2, (5, 9)), ("look/Barrel", 2, (5, 9)), ("look/Rock", 2, (11, 18)),
                ("look/Cactus", 2, (11, 18)), ("look/WaterTower", 1, (14, 22)), ("look/BoxCar", 1, (14, 20))],
    "levels": [
        level("Whistle Stop", [
            stop(0, -8, "R-3,12 M0,9 T3,13 E1,11"),
            door(),
            stop(-15, 12, "R-3,13 M0,9~3,10 E2,11 T4,14 R-5,13", cover=True, props="1.5,12.5"),
            look(15, 55, sight=("look/Locomotive", 12)),
            stop(12, 0, "R-4,13 R3,13 M0,9 E-1,11 T0,15", cover=True, barrels="-4.5,14"),
            stop(-12, -10, "R-3,12 R3,13 T0,15 M0,9 E1,11", cover=True),
        ], landmarks=[(0, "look/Store", -10, 6, -90), (1, "look/BoxCar", 8.5, 2, 0)]),
        level("Water Tank Halt", [
            stop(0, 10, "R-2,12 T2,14 M0,9~-3,10 E1,11"),
            door(-15),
            stop(0, -12, "R-3,12 E0,10 T3,14 M2,12 R5,13", cover=True, barrels="4,14.5"),
            stop(22.5, 8, "R-4,13 R2,13 M0,9 E-2,10 T4,15", props="0,13"),
            stop(-18, 0, "R-3,13 R3,13 M0,9 E1,11 T0,15", cover=True),
            stop(12, -8, "R-4,13 R0,14 R4,13 M-1,9 E2,10", cover=True),
            stop(8, 10, "R-4,26 R4,27 R0,30~-3,30 R2,33", cover=True, sniper=True),
        ], landmarks=[(2, "look/WaterTower", 12, 6, 0)]),
        level("The Freight Yard", [
            stop(-12, -10, "R-3,12 M0,9 E-1,11 T3,13 R4,12"),
            look(0, 55, sight=("look/BoxCar", 11)),
            door(15),
            stop(0, 10, "R-3,13 R3,12 M0,9~3,10 E1,11 T-5,14", cover=True, props="-1,12.5 2,13.5"),
            stop(18, -10, "T-3,14 R3,13 E0,10 M-1,9 R-5,13", barrels="3,14.5"),
            stop(-15, 0, "R-4,13 R0,14 R4,13 M0,9 E2,10", cover=True),
        ], tryGun=True, weaponType="Minigun"),
        level("Trestle Crossing", [
            stop(0, 8, "R-3,12 T3,13 M0,9 E2,11 R-5,13"),
            door(-18),
            stop(0, -12, "R-4,13 R2,13 M-1,9~2,10 E0,11 T4,15", cover=True, barrels="-4,14.5"),
            stop(21, 6, "T-3,14 R3,13 R0,12 M0,9 E-2,10", props="-2,12.5"),
            stop(-12, -6, "R-4,13 R3,13 M0,9 E-1,11 T1,15", cover=True),
            stop(0, 8, "R-4,13 R4,13 R0,15 M0,9 E2,11", cover=True),
            stop(-8, -10, "R-5,27 R-1,29 R3,28 R5,32~2,32", cover=True, sniper=True),
        ]),
        level("The Express", [
            stop(0, 0, "R-3,12 M0,9~3,10 T3,14 E-1,11"),
            door(),
            stop(-12, 10, "R-4,13 R3,13 M0,9 E1,11 T0,15", cover=True, barrels="4,14"),
            stop(12, -8, "R-3,13 R3,13 T0,15 M0,9 E-2,11", cover=True),
        ], short=True, landmarks=[(2, "look/Locomotive", 8.5, 0, 0)]),
    ],
}

FORT = {
    "number": 5, "key": "fort_redwater", "name": "Fort Redwater", "setting": "Fort",
    "music": "music_fort_redwater",
    "doorWall": ("look/Palisade", 2.2, 4.4), "areaProps": ["look/Crate", "look/Cannon", "look/Barrel"],
    "alongside": [("look/River", -21, 15, 0), ("look/Palisade", 10, 4.4, 0)],
    "scatter": [("look/Tree", 4, (13, 18)), ("look/Watchtower", 1, (13, 18)),
                ("look/Crate", 1, (5, 8)), ("look/Rock", 1, (5, 9))],
    "levels": [
        level("River Landing", [
            stop(0, 8, "R3,12 M0,9 T-3,13 E-1,13.5", cover=True),
            door(),
            stop(7, -12, "R3,13 M0,9~-3,10 E-2,13.5 T-4,14 R5,13", cover=True, props="-1.5,12.5"),
            look(-7, 55, sight=("look/Watchtower", 14)),
            stop(-5.6, 0, "R4,13 R-3,13 M0,9 E1,13.5 T0,15", cover=True, barrels="4.5,14"),
            stop(5.6, 10, "R3,12 R-3,13 T0,15 M0,9 E-1,13.5 M-2,12", cover=True),
        ]),
        level("The Ford", [
            stop(0, -10, "R2,12 T-2,14 M0,9~3,10 E-1,13.5 R-4,13", cover=True),
            door(7),
            stop(0, 12, "R3,12 E0,13 T-3,14 M-2,12 R-5,13", cover=True, barrels="-4,14.5"),
            stop(-10.5, -8, "R4,13 R-2,13 M0,9 E2,13 T-4,15", cover=True, props="0,13"),
            stop(8.4, 0, "R3,13 R-3,13 M0,9 E-1,13.5 T0,15 M2,12", cover=True),
            stop(-5.6, 8, "R4,13 R0,14 R-4,13 M1,9 E-2,13", cover=True),
            stop(10, 8, "R-5,26 R-1,29 R4,27 R1,32", cover=True, sniper=True),
        ], tryGun=True, weaponType="Raygun"),
        level("Palisade Gate", [
            stop(5.6, 10, "R3,12 M0,9 E1,13.5 T-3,13 R-4,12", cover=True),
            look(0, 55, sight=("look/Watchtower", 12)),
            door(-7),
            stop(0, -10, "R3,13 R-3,12 M0,9~-3,10 E-1,13.5 T5,14 M2,12", cover=True, props="1,12.5 -2,13.5"),
            stop(-8.4, 10, "T3,14 R-3,13 E0,13 M1,9 R5,13 M-2,12", cover=True, barrels="-3,14.5"),
            stop(7, 0, "R5,13 R-5,13 M0,9 E-2,13 R0,17 T2,15", cover=True),
        ]),
        level("Powder Store", [
            stop(0, -8, "R3,12 T-3,13 M0,9 E-2,13.5 R5,13", cover=True),
            door(8.4),
            stop(0, 12, "R4,13 R-2,13 M1,9~-2,10 E0,13.5 T-4,15", cover=True, barrels="4,14.5 3,15.5"),
            stop(-9.8, -6, "T3,14 R-3,13 R0,12 M0,9 E2,13 M-2,12", cover=True, props="2,12.5"),
            stop(5.6, 6, "R4,13 R-3,13 M0,9 E1,13.5 T-1,15", cover=True),
            stop(0, -8, "R4,13 R-4,13 R0,15 M0,9 E-2,13.5 T2,15", cover=True),
            stop(0, -10, "R-6,27 R-2,30~1,30 R3,28 R6,31", cover=True, sniper=True),
        ]),
        level("The Parade Ground", [
            stop(0, 0, "R3,12 M0,9~-3,10 T-3,14 E1,13.5 R-5,13", cover=True),
            door(),
            stop(5.6, -10, "R4,13 R-3,13 M0,9 E-1,13.5 T0,15", cover=True, barrels="-4,14"),
            stop(-5.6, 8, "R3,13 R-3,13 T0,15 M0,9 E2,13.5", cover=True),
        ], short=True),
    ],
}

CAMP = {
    "number": 6, "key": "sidewinder_camp", "name": "Sidewinder Camp", "setting": "Camp",
    "music": "music_sidewinder",
    "doorWall": ("look/Fence", 1.05, 2.1), "areaProps": ["look/Wagon", "look/Crate", "look/Campfire"],
    "scatter": [("look/Tent", 3, (7, 13)), ("look/Campfire", 2, (6, 10)), ("look/Wagon", 2, (7, 12)),
                ("look/Cactus", 2, (8, 16)), ("look/Bones", 1, (5, 9)), ("look/Dune", 2, (24, 40))],
    "levels": [
        level("Dune Sea", [
            stop(0, 8, "R3,12 M0,9 T-3,13 E-1,13.5 R-5,13", cover=True),
            door(),
            stop(14, -12, "R3,13 M0,9~-3,10 E-2,13.5 T-4,14 R5,13", cover=True, props="-1.5,12.5"),
            look(-14, -55, sight=("look/Dune", 30)),
            stop(-11.2, 0, "R4,13 R-3,13 M0,9 E1,13.5 T0,15", cover=True, barrels="4.5,14"),
            stop(11.2, 10, "R3,12 R-3,13 T0,15 M0,9 E-1,13.5 M-2,12", cover=True),
            stop(0, -8, "R4,13 R-4,13 R0,15 M0,9 E-2,13.5", cover=True),
        ]),
        level("Wagon Circle", [
            stop(0, -10, "T0,14 R-3,12 R3,13 M-1,9~2,9 E1,13.5", cover=True),
            door(14),
            stop(0, 12, "R-4,12 R4,12 E0,13 M2,12 T0,15", cover=True, barrels="4,14.5"),
            stop(-21, -8, "R0,13 R-5,14 T4,14 M-2,9 E2,13.5 M1,12", cover=True, props="-3,13"),
            stop(16.8, 0, "R-2,13 R2,13 T-4,15 M0,9 E3,13.5 M-3,12", cover=True),
            stop(-10, 10, "R-5,26 R-1,29 R3,27 R0,32~3,32", cover=True, sniper=True),
        ], landmarks=[(2, "look/Wagon", 6, 12, -30), (2, "look/Wagon", -7, 12, 30)]),
        level("Campfire Ambush", [
            stop(11.2, 10, "R3,12 M0,9 E1,13.5 T-3,13 R-4,12", cover=True),
            look(0, -55, sight=("look/Campfire", 8)),
            door(-14),
            stop(0, -10, "R3,13 R-3,12 M0,9~-3,10 E-1,13.5 T5,14 ^R0,14", cover=True, props="1,12.5 -2,13.5"),
            stop(-16.8, 10, "T3,14 R-3,13 E0,13 M1,9 R5,13 M-2,12", cover=True, barrels="-3,14.5"),
            stop(14, 0, "R4,13 R0,14 R-4,13 M0,9 E-2,13 T2,15 M-2,12", cover=True),
        ], tryGun=True, weaponType="Minigun"),
        level("Sidewinder Well", [
            stop(0, -8, "R3,12 T-3,13 M0,9 E-2,13.5 R5,13", cover=True),
            door(16.8),
            stop(0, 12, "R4,13 R-2,13 M1,9~-2,10 E0,13.5 T-4,15", cover=True, barrels="4,14.5"),
            stop(-19.6, -6, "T3,14 R-3,13 R0,12 M0,9 E2,13 M-2,12", cover=True, props="2,12.5"),
            stop(11.2, 6, "R4,13 R-3,13 M0,9 E1,13.5 T-1,15", cover=True),
            stop(8, -8, "R-5,27 R-1,29~2,29 R3,28 R0,32", cover=True, sniper=True),
        ]),
        level("The Chief's Tent", [
            stop(0, 0, "R3,12 M0,9~-3,10 T-3,14 E1,13.5 R-5,13", cover=True),
            door(),
            stop(11.2, -10, "R4,13 R-3,13 M0,9 E-1,13.5 T0,15", cover=True, barrels="-4,14"),
            stop(-11.2, 8, "R3,13 R-3,13 T0,15 M0,9 E2,13.5 M-2,12", cover=True),
        ], short=True, landmarks=[(2, "look/Tent", 0, 18, -180)]),
    ],
}

SNOW = {
    "number": 7, "key": "frostbite_pass", "name": "Frostbite Pass", "setting": "Snow",
    "music": "music_frostbite",
    "doorWall": ("look/Fence", 1.05, 2.1), "areaProps": ["look/SnowRock", "look/Crate", "look/SnowBank"],
    "scatter": [("look/SnowPine", 5, (6, 16)), ("look/PineTree", 2, (9, 18)), ("look/SnowRock", 2, (6, 12)),
                ("look/SnowBank", 2, (7, 14)), ("look/Cabin", 1, (12, 18)), ("look/Mountain", 1, (40, 60))],
    "levels": [
        level("Pine Hollow", [
            stop(0, -8, "R-3,12 M0,9 T3,13 E1,13.5 R5,13", cover=True),
            door(),
            stop(-6, 12, "R-3,13 M0,9~3,10 E2,13.5 T4,14 R-5,13", cover=True, props="1.5,12.5"),
            look(6, 55, sight=("look/Cabin", 14)),
            stop(4.8, 0, "R-4,13 R3,13 M0,9 E-1,13.5 T0,15 M-2,12", cover=True, barrels="-4.5,14"),
            stop(-4.8, -10, "R-3,12 R3,13 T0,15 M0,9 E1,13.5 M2,12", cover=True),
            stop(0, 8, "R-4,13 R4,13 R0,15 M0,9 E2,13.5", cover=True),
        ]),
        level("Trapper's Cabin", [
            stop(0, 10, "R-2,12 T2,14 M0,9~-3,10 E1,13.5 R4,13", cover=True),
            door(-6),
            stop(0, -12, "R-3,12 E0,13 T3,14 M2,12 R5,13 ^R-1,14", cover=True, barrels="4,14.5"),
            stop(9, 8, "R-4,13 R2,13 M0,9 E-2,13 T4,15 M-1,9", cover=True, props="0,13"),
            stop(-7.2, 0, "R-3,13 R3,13 M0,9 E1,13.5 T0,15 M-2,12", cover=True),
            stop(-8, 10, "R-5,26 R-1,28 R3,27 R0,32~3,32", cover=True, sniper=True),
        ], landmarks=[(2, "look/Cabin", -10, 16, 90)], tryGun=True, weaponType="Guitar"),
        level("Avalanche Trail", [
            stop(-4.8, -10, "R-3,12 M0,9 E-1,13.5 T3,13 R4,12", cover=True),
            look(0, -55, sight=("look/Mountain", 45)),
            door(6),
            stop(0, 10, "R-3,13 R3,12 M0,9~3,10 E1,13.5 T-5,14 R0,15", cover=True, props="-1,12.5 2,13.5"),
            stop(7.2, -10, "T-3,14 R3,13 E0,13 M-1,9 R-5,13", cover=True, barrels="3,14.5"),
            stop(-6, 0, "R-4,13 R4,13 M0,9 E2,13 T-2,15", cover=True),
            stop(4.8, 6, "R-4,13 R4,13 M0,9 E-2,13.5", cover=True),
        ]),
        level("The Frozen Falls", [
            stop(0, 8, "R-3,12 T3,13 M0,9 E2,13.5 R-5,13", cover=True),
            door(-7.2),
            stop(0, -12, "R-4,13 R2,13 M-1,9~2,10 E0,13.5 T4,15", cover=True, barrels="-4,14.5"),
            stop(8.4, 6, "T-3,14 R3,13 R0,12 M0,9 E-2,13 M2,12", cover=True, props="-2,12.5"),
            stop(-4.8, -6, "R-4,13 R3,13 M0,9 E-1,13.5 T1,15", cover=True),
            stop(10, -10, "R-5,27 R-1,29 R3,28 R0,33", cover=True, sniper=True),
        ]),
        level("Summit Pass", [
            stop(0, 0, "R-3,12 M0,9~3,10 T3,14 E-1,13.5 R5,13", cover=True),
            door(),
            stop(-4.8, 10, "R-4,13 R3,13 M0,9 E1,13.5 T0,15 M2,12", cover=True, barrels="4,14"),
            stop(4.8, -8, "R-3,13 R3,13 T0,15 M0,9 E-2,13.5 M2,12", cover=True),
        ], short=True),
    ],
}

STRONGHOLD = {
    "number": 8, "key": "black_mesa_stronghold", "name": "Black Mesa Stronghold", "setting": "Stronghold",
    "music": "music_black_mesa",
    "doorWall": ("look/StoneWall", 3.0, 6.0), "areaProps": ["look/Crate", "look/Torch", "look/DarkRock"],
    "alongside": [("look/StoneWall", -11, 6, 0), ("look/StoneWall", 11, 6, 0), ("look/Torch", 6, 12, 0)],
    "scatter": [("look/Banner", 2, (6, 9)), ("look/Torch", 2, (5, 8)), ("look/DarkRock", 2, (6, 9)),
                ("look/StoneTower", 2, (14, 20)), ("look/Mesa", 1, (34, 50))],
    "levels": [
        level("The Outer Wall", [
            stop(0, 8, "R3,12 M0,9 T-3,13 E-1,13.5 R-5,13", cover=True),
            door(),
            stop(12, -12, "R3,13 M0,9~-3,10 E-2,13.5 T-4,14 R5,13", cover=True, props="-1.5,12.5"),
            look(-12, -55, sight=("look/StoneTower", 14)),
            stop(-9.6, 0, "R4,13 R-3,13 M0,9 E1,13.5 T0,15 M2,12", cover=True, barrels="4.5,14"),
            stop(9.6, 10, "R3,12 R-3,13 T0,15 M0,9 E-1,13.5 M-2,12", cover=True),
            stop(0, -8, "R4,13 R-4,13 R0,15 M0,9 E-2,13.5 T2,15", cover=True),
        ], landmarks=[(1, "look/StoneTower", 6, 0, 0), (1, "look/StoneTower", -6, 0, 0)]),
        level("Gallows Yard", [
            stop(0, -10, "R2,12 T-2,14 M0,9~3,10 E-1,13.5 R-4,13 R4,13", cover=True),
            door(12),
            stop(0, 12, "R3,12 E0,13 T-3,14 M-2,12 R-5,13 ^R1,14", cover=True, barrels="-4,14.5"),
            stop(-18, -8, "R4,13 R-2,13 M0,9 E2,13 T-4,15 M1,9", cover=True, props="0,13"),
            stop(14.4, 0, "R3,13 R-3,13 M0,9 E-1,13.5 T0,15 M2,12", cover=True),
            stop(-8, 10, "R-5,26 R-1,29~2,29 R3,27 R0,33", cover=True, sniper=True),
        ]),
        level("The Armoury", [
            stop(9.6, 10, "R3,12 M0,9 E1,13.5 T-3,13 R-4,12", cover=True),
            look(0, 55, sight=("look/StoneTower", 14)),
            door(-12),
            stop(0, -10, "R3,13 R-3,12 M0,9~-3,10 E-1,13.5 T5,14", cover=True, props="1,12.5 -2,13.5"),
            stop(-14.4, 10, "T3,14 R-3,13 E0,13 M1,9 R5,13 M-2,12", cover=True, barrels="-3,14.5"),
            stop(12, 0, "R4,13 R-4,13 M0,9 E-2,13 T2,15 M2,12", cover=True),
        ], tryGun=True, weaponType="Minigun"),
        level("Torchlit Stair", [
            stop(0, -8, "R3,12 T-3,13 M0,9 E-2,13.5 R5,13 M2,12", cover=True),
            door(14.4),
            stop(0, 12, "R4,13 R-2,13 M1,9~-2,10 E0,13.5 T-4,15", cover=True, barrels="4,14.5"),
            stop(-16.8, -6, "T3,14 R-3,13 R0,12 M0,9 E2,13", cover=True, props="2,12.5"),
            stop(9.6, 6, "R4,13 R-3,13 M0,9 E1,13.5 T-1,15", cover=True),
            stop(8, -8, "R-5,27 R-1,29 R3,28 R0,33~3,33", cover=True, sniper=True),
        ]),
        level("The Outlaw King", [
            stop(0, 0, "R3,12 M0,9~-3,10 T-3,14 E1,13.5 R-5,13", cover=True),
            door(),
            stop(9.6, -10, "R4,13 R-3,13 M0,9 E-1,13.5 T0,15 M-2,12", cover=True, barrels="-4,14"),
            stop(-9.6, 8, "R3,13 R-3,13 T0,15 M0,9 E2,13.5 M-2,12 R0,12", cover=True),
        ], short=True, landmarks=[(2, "look/StoneTower", 7, 20, 0), (2, "look/StoneTower", -7, 20, 0)]),
    ],
}

CHAPTERS = [CANYON, MINE, RAILWAY, FORT, CAMP, SNOW, STRONGHOLD]
