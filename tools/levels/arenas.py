"""The boss arenas' sets: each chapter's fifth level fought in the chapter's own place.

An arena's gameplay is authored by hand in assets/templates/levels/Chapter{N}_Level5.json: the
route, the stops and their groups, the player's cover, the boss and the points its pattern
uses (cover points, summon points, the fire blast, the quake's goal). That template places
its set with one child, {"name": "Set", "template": "look/arena/Chapter{N}"}, which this module
writes from the chapter's looks (looks.py, the chapter's record in campaign.py):

- the chapter's ground (with the arena's floor collider), sky and trail;
- the chapter's lines along the route and its scattered props, laid by the generator's own
  rules along the route and on through the arena to its back (`end`), kept off every line of
  fire, off the boss, its points, the stops and the cover, and off the stage below;
- the boss's stage (STAGES): the pieces, picked by hand, that make the arena that boss's
  place in the chapter's setting (the crates Dynamite Dolly ducks behind, the mine mouth
  Marshal Crane guards, Balloon Barnaby's bunting at a railway halt, ...).

It also writes the arena's scene like every other level's (the chapter's sun and music, the
banner's level number and name), plus the wiring of the boss to the HUD's health bar.
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def S(template, x, z, yaw=0, name=None, r=2.0, cover=False, flat=False, overrides=None, children=None):
    """A stage piece at (x, z) facing `yaw`. `r` is its footprint: no generated prop comes
    nearer than r + 2 m. A `cover` piece stands before one of the boss's cover points on
    purpose and a `flat` one lies on the ground; every other piece must keep r + 1 m from
    every line of fire (the generator refuses the arena otherwise)."""
    return {"template": template, "at": (x, z), "yaw": yaw, "name": name or template.split("/")[-1], "r": r,
            "cover": cover, "flat": flat, "overrides": overrides, "children": children}


def _flag(x, z, color, yaw=0):
    return S("look/ShowFlag", x, z, yaw, name="Bunting", r=0.6, overrides={"Flag:MeshRenderer": {"material": color}})


# The depot's name board.
_HALT_SIGN = [{"name": "SignText", "position": [0, 3.35, -0.42], "components": [
    {"type": "TextMesh", "text": "EXPRESS HALT", "color": "#3a2418", "characterSize": 0.4, "font": "Serif",
     "bold": True, "maxWidth": 3.4}]}]

# Per chapter: how far the set reaches (z of the arena's back) and the boss's stage.
STAGES = {
    # Dynamite Dolly's camp at the canyon's dead end, between her three crate stacks.
    2: dict(end=76, stage=[
        S("look/CanyonWall", 0, 80, name="CanyonEnd", r=7),
        S("look/Crate", -6, 54, name="CrateL", cover=True, r=1),
        S("look/Crate", 0, 59, name="CrateM", cover=True, r=1),
        S("look/Crate", 6, 54, name="CrateR", cover=True, r=1),
        S("look/Tent", -9, 70, 20, r=2.5),
        S("look/Campfire", -5, 73, r=1.2),
        S("look/Wagon", 9, 70, -25, r=2.5),
        S("look/Barrel", 10, 58, r=0.8),
        S("look/Barrel", -10.5, 59, r=0.8),
    ]),
    # Marshal Crane holds the yard at the mine's mouth, running between timber and ore carts.
    3: dict(end=78, stage=[
        # the mouth stands off to the side, so the marshal's blue coat is not lost against it
        S("look/MineEntrance", -9, 84, 25, r=6),
        S("look/Headframe", 12, 82, -20, r=4),
        S("look/TimberBarricade", -5, 56, name="BarricadeA", cover=True, r=2),
        S("look/TimberBarricade", 5, 58, name="BarricadeB", cover=True, r=2),
        S("look/OreCart", -1, 62, 90, name="OreCartA", cover=True, r=1.2),
        S("look/TimberBarricade", 0, 68, name="BarricadeC", cover=True, r=2),
        S("look/OreCart", -10, 66, 15, r=1.2),
        S("look/RockPile", 10, 64, r=1.5),
        S("look/Lantern", -4.5, 79, r=0.8),
        S("look/Lantern", 4.5, 79, 180, r=0.8),
    ]),
    # Balloon Barnaby's show at a railway halt: his bunting over the yard, the express waiting.
    4: dict(end=80, stage=[
        S("look/Depot", -13, 52, -90, r=4.5, children=_HALT_SIGN),
        S("look/Fence", -6, 30, 90, name="FenceL", r=1.5),
        S("look/Fence", 6, 30, 90, name="FenceR", r=1.5),
        S("look/Crate", -8.5, 47, r=1),
        S("look/Crate", -8, 58.5, 20, r=1),
        S("look/WaterTower", -13, 68, r=3),
        S("look/Locomotive", 8.5, 66, r=5),
        S("look/BoxCar", 8.5, 52, r=5),
        _flag(-9, 62, "#e8402e"),
        _flag(-5.5, 64.5, "#f2c14e"),
        _flag(-2, 67, "#3aa0e0"),
        _flag(2, 67, "#5ac85a"),
        _flag(5, 65, "#c060e0"),
    ]),
    # General Grimes's parade ground inside the fort's palisade, cannons facing the gate.
    5: dict(end=70, stage=[S("look/Palisade", x, 72, name="PalisadeBack", r=2.2) for x in (-11, -6.6, -2.2, 2.2, 6.6, 11)]
            + [S("look/Palisade", -11, z, 90, name="PalisadeL", r=2.2) for z in (50, 54.4, 58.8, 63.2, 67.6)] + [
        S("look/Watchtower", -13, 76, r=2.5),
        S("look/Watchtower", 13, 76, r=2.5),
        S("look/Cannon", -7.5, 62, 180, r=1.2),
        S("look/Cannon", 6.5, 63, 180, r=1.2),
        S("look/Crate", -8, 53, r=1),
        S("look/Crate", 8, 50, 25, r=1),
        S("look/Barrel", -7.5, 49, r=0.8),
    ]),
    # The Preacher's meeting tent at the camp's boot hill, wagons drawn up either side.
    6: dict(end=80, stage=[
        S("look/RevivalTent", 0, 72, r=5),
        S("look/Wagon", -10, 60, 10, name="WagonL", r=2.5),
        S("look/Wagon", 10, 60, -10, name="WagonR", r=2.5),
        S("look/Campfire", -5.5, 67, r=1.2),
        S("look/Campfire", 5.5, 67, r=1.2),
    ] + [S("look/Grave", x, z, yaw, name="Grave", r=1) for x, z, yaw in
         ((-6, 46, 0), (-4.5, 50, 8), (5, 47, -6), (7, 52, 4), (-7, 56, -4), (4.5, 57, 6))]),
    # Iron Jack guards the line where it runs through a snowy cutting into the tunnel.
    7: dict(end=80, stage=[
        S("look/SnowCliff", -15, 25, 90, name="CliffL", r=7),
        S("look/SnowCliff", 15, 35, 90, name="CliffR", r=7),
        S("look/SnowCliff", -16, 60, 90, name="CliffL", r=7),
        S("look/SnowCliff", 16, 62, 90, name="CliffR", r=7),
        # the end cliff's top is bare rock: snow there sat right behind the boss's name
        S("look/SnowCliff", 0, 84, name="CliffEnd", r=7, overrides={"Cap:MeshRenderer": {"material": "#5f6a76"}}),
        S("look/Tunnel", 0, 78.9, r=2),
    ] + [S("look/RailTrack", 0, z, name="Track", flat=True, r=1.5) for z in (49, 59, 69, 79)] + [
        S("look/Crate", -5, 58.5, name="CrateA", cover=True, r=1),
        S("look/Crate", 5, 58.5, name="CrateB", cover=True, r=1),
        S("look/Woodpile", 0, 64.5, name="Woodpile", cover=True, r=2),
        S("look/Cabin", -8.5, 72, 80, r=3.5),
        S("look/SnowBank", 8, 70, r=2.5),
    ]),
    # The Colossus waits in the stronghold's inner yard, before the keep's gate.
    8: dict(end=82, stage=[
        S("look/Gate", 0, 88, r=3),
        S("look/StoneWall", -5.5, 88, name="KeepWall", r=3),
        S("look/StoneWall", 5.5, 88, name="KeepWall", r=3),
        S("look/StoneTower", -10.5, 88, r=3),
        S("look/StoneTower", 10.5, 88, r=3),
        S("look/Banner", -3.2, 86.5, r=0.8),
        S("look/Banner", 3.2, 86.5, r=0.8),
        S("look/Torch", -4.5, 78, r=0.8),
        S("look/Torch", 4.5, 78, r=0.8),
    ]),
}


# ---------------------------------------------------------------- the hand-made part


def _read(rel):
    text = open(os.path.join(ROOT, rel), encoding="utf-8").read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def _xz(o):
    p = o.get("position", [0, 0, 0])
    return (float(p[0]), float(p[2]))


def gameplay(number):
    """What the set must keep clear of, read from the arena's hand-made template."""
    rel = f"assets/templates/levels/Chapter{number}_Level5.json"
    children = _read(rel)["children"]
    g = {"rel": rel, "route": [], "stops": {}, "groups": {}, "boss": None, "points": [], "cover": [], "set": None}
    for o in children:
        tpl = o.get("template", "")
        if o.get("name") == "Route":
            g["route"] = [_xz(p) for p in o.get("children", [])]
        elif tpl == "level/StopArea":
            g["stops"][o["name"]] = (_xz(o), o.get("overrides", {}).get("StopBox", {}).get("EnemyParent"))
        elif tpl == "level/BossStop":
            g["stops"][o["name"]] = (_xz(o), None)
            g["boss_stop"] = _xz(o)
        elif tpl == "level/EnemyGroup":
            stop = o.get("overrides", {}).get("EnemyParent", {}).get("stopBox")
            g["groups"][o["name"]] = (stop, [_xz(e) for e in o.get("children", [])])
        elif tpl.startswith("bosses/Boss"):
            g["boss"] = _xz(o)
        elif tpl.startswith("cover/"):
            g["cover"].append(_xz(o))
        elif tpl.startswith("bosses/"):  # the fire blast
            g["points"].append(_xz(o))
        elif o.get("name") == "Set":
            g["set"] = tpl
        elif "position" in o and not tpl and not o.get("components") and not o.get("children"):
            g["points"].append(_xz(o))  # cover, summon and goal points
    return g


def lines_of_fire(g):
    """Every stop to each enemy of its group; the boss stop to the boss and to each of its
    points; and the boss's own ways between it and its points."""
    segs = []
    for stop, enemies in g["groups"].values():
        if stop in g["stops"]:
            segs += [(g["stops"][stop][0], e) for e in enemies]
    if g["boss"] is not None and "boss_stop" in g:
        ends = [g["boss"]] + g["points"]
        segs += [(g["boss_stop"], e) for e in ends]
        segs += [(a, b) for i, a in enumerate(ends) for b in ends[i + 1:]]
    return segs


# ---------------------------------------------------------------- the set


def _near(c, q, d):
    return math.hypot(c[0] - q[0], c[1] - q[1]) < d


def build_set(gen, chapter, desc, g):
    """The set's children and the problems found on the way."""
    number = chapter["number"]
    arena = STAGES[number]
    problems = []
    lvl = gen.Level(chapter, 4, {"name": desc["name"], "beats": [], "landmarks": []})
    lvl.beats = []
    route = list(g["route"]) or [(0.0, -6.0)]
    last = route[-1]
    lvl.points = route + ([(last[0], float(arena["end"]))] if arena["end"] > last[1] else [])
    segs = lines_of_fire(g)
    lvl.keep_clear = list(segs)
    lvl.add({"name": "Ground", "template": f"look/ground/{lvl.setting}",
             "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]})
    lvl.add({"name": "Sky", "template": f"look/sky/{lvl.setting}"})
    lvl.trail()
    stage = []
    for piece in arena["stage"]:
        o = lvl.inst(piece["template"], piece["name"], piece["at"], piece["yaw"])
        if piece["overrides"]:
            o["overrides"] = piece["overrides"]
        if piece["children"]:
            o["children"] = piece["children"]
        stage.append((o, piece))
        if piece["cover"] or piece["flat"]:
            continue
        for a, b in segs:
            if gen.seg_dist(piece["at"], a, b) < piece["r"] + 1.0:
                problems.append(f"the stage's {o['name']} at {list(piece['at'])} stands in a line of fire")
                break
    # The chapter's lines and scatter; then whatever came too near the stage, the boss, its
    # points, a stop or the player's cover is taken out again.
    before = len(lvl.children)
    lvl.features()
    lvl.scatter()
    spots = [(p, 5.0) for p in ([g["boss"]] if g["boss"] else [])]
    spots += [(p, 3.0) for p in g["points"] + g["cover"] + [s for s, _ in g["stops"].values()]]
    spots += [(piece["at"], piece["r"] + 2.0) for _, piece in stage]
    kept = []
    for o in lvl.children[before:]:
        c = (o["position"][0], o["position"][2])
        if not any(_near(c, q, d) for q, d in spots):
            kept.append(o)
    lvl.children[before:] = kept
    return lvl.children, problems


def arena_scene(gen, chapter, desc):
    s = gen.scene(chapter, 4, desc)
    level = s["objects"][-1]
    level["overrides"]["Boss:BossController"] = {
        "bossHealthBar": "UI/InGameUI/BossHealthBar",
        "bossHealthImage": "UI/InGameUI/BossHealthBar/Fill",
        "bossNameText": "UI/InGameUI/BossHealthBar/Name"}
    return s


def write(out, gen, chapter, desc):
    """Writes the arena's set and scene; returns the problems found."""
    number = chapter["number"]
    name = f"Chapter{number}_Level5"
    g = gameplay(number)
    problems = []
    want = f"look/arena/Chapter{number}"
    if g["set"] != want:
        problems.append(f"{g['rel']} does not place its set ({{\"name\": \"Set\", \"template\": \"{want}\"}})")
    if g["boss"] is None:
        problems.append(f"{g['rel']} has no boss")
    children, more = build_set(gen, chapter, desc, g)
    problems += more
    head = (f"// Generated by tools/levels/generate.py (tools/levels/arenas.py): the set of chapter {number}'s "
            f"boss arena ({chapter['name']}, {desc['name']}), from the chapter's looks.\n")
    out.write(f"assets/templates/{want}.json", head + gen.dumps({"name": "Set", "children": children}) + "\n")
    out.write(f"assets/scenes/{name}.json",
              "// Generated by tools/levels/generate.py.\n" + gen.dumps(arena_scene(gen, chapter, desc)) + "\n")
    return [f"{name}: {p}" for p in problems]
