"""The chapters' props and skies, drawn from the renderer's built-in meshes.

Each entry of PROPS becomes assets/templates/look/<name>.json: a root with one child per
part. A part is (name, mesh, position, scale, colour[, rotation]); meshes are the built-in
ones (Box 1x1x1, Sphere diameter 1, Capsule and Cylinder height 2 and diameter 1, all
centred). Looks carry no colliders: they never stop a shot.
"""

SHADOW = {"color": [0, 0, 0, 0.25], "name": "BlobShadow"}


def P(name, mesh, pos, scale, color, rot=None):
    return (name, mesh, pos, scale, color, rot)


def _logs(prefix, n, spacing, height, radius, color, tip):
    parts = []
    x0 = -spacing * (n - 1) / 2
    for i in range(n):
        x = round(x0 + i * spacing, 3)
        h = height + (0.25 if i % 2 else 0)
        parts.append(P(f"{prefix}{i}", "Cylinder", [x, h / 2, 0], [radius, h / 2, radius], color))
        parts.append(P(f"{prefix}{i}Tip", "Box", [x, h + 0.1, 0], [radius * 0.7, 0.35, radius * 0.7], tip,
                       [0, 45, 45]))
    return parts


def _pine(scale, snow):
    s = scale
    parts = [P("Shadow", "Cylinder", [0, 0.015, 0], [2.2 * s, 0.005, 2.2 * s], SHADOW),
             P("Trunk", "Cylinder", [0, 0.8 * s, 0], [0.35 * s, 0.8 * s, 0.35 * s], "#5b3a22")]
    for i, (y, w) in enumerate([(1.6, 2.6), (2.7, 2.0), (3.7, 1.4), (4.6, 0.8)]):
        parts.append(P(f"Tier{i}", "Box", [0, y * s, 0], [w * s, 1.1 * s, w * s], "#2f5a3c", [0, 45 * (i % 2), 0]))
        if snow:
            parts.append(P(f"Snow{i}", "Box", [0, (y + 0.5) * s, 0], [w * 0.8 * s, 0.18 * s, w * 0.8 * s],
                           "#f4f8fb", [0, 45 * (i % 2), 0]))
    return parts


PROPS = {
    # --- Red Rock Canyon ---
    "Mesa": [
        P("Base", "Box", [0, 5, 0], [9, 10, 8], "#b8603e"),
        P("Band", "Box", [0, 6.5, 0], [9.2, 0.8, 8.2], "#d08a5a"),
        P("Top", "Box", [0.4, 10.4, -0.3], [7.5, 0.8, 6.8], "#9c4a30"),
        P("Foot", "Box", [1.5, 0.8, 1.2], [11, 1.6, 9.5], "#a85638"),
    ],
    "DeadTree": [
        P("Shadow", "Cylinder", [0, 0.015, 0], [1.4, 0.005, 1.4], SHADOW),
        P("Trunk", "Cylinder", [0, 1.4, 0], [0.3, 1.4, 0.3], "#6b5444"),
        P("BranchL", "Cylinder", [-0.5, 2.6, 0], [0.14, 0.7, 0.14], "#6b5444", [0, 0, 40]),
        P("BranchR", "Cylinder", [0.45, 2.3, 0.1], [0.12, 0.6, 0.12], "#6b5444", [0, 0, -50]),
        P("Twig", "Cylinder", [0.1, 3.0, -0.3], [0.08, 0.45, 0.08], "#6b5444", [30, 0, 10]),
    ],
    "BoulderRed": [
        P("Big", "Sphere", [0, 0.9, 0], [2.6, 1.9, 2.2], "#a64f33", [0, 25, 8]),
        P("Small", "Sphere", [1.4, 0.45, 0.6], [1.1, 0.9, 1.0], "#8e4430"),
    ],
    # --- Silverlode Mine ---
    "MineEntrance": [
        P("Hill", "Box", [0, 3.2, 1.5], [10, 6.4, 6], "#6f6258"),
        P("HillTop", "Sphere", [0, 6.2, 2], [10, 3, 6.4], "#7c6e62"),
        P("Mouth", "Box", [0, 1.6, -1.45], [3.0, 3.2, 0.1], "#14110f"),
        P("PostL", "Box", [-1.7, 1.7, -1.6], [0.35, 3.4, 0.35], "#7a5330"),
        P("PostR", "Box", [1.7, 1.7, -1.6], [0.35, 3.4, 0.35], "#7a5330"),
        P("Beam", "Box", [0, 3.5, -1.6], [4.0, 0.4, 0.45], "#6a4628"),
    ],
    "TimberFrame": [
        P("PostL", "Box", [-3.6, 2.1, 0], [0.35, 4.2, 0.35], "#7a5330"),
        P("PostR", "Box", [3.6, 2.1, 0], [0.35, 4.2, 0.35], "#7a5330"),
        P("Beam", "Box", [0, 4.3, 0], [7.8, 0.4, 0.45], "#6a4628"),
        P("Lamp", "Sphere", [0, 3.9, 0], [0.3, 0.3, 0.3], {"color": "#ffd27a", "unlit": True, "name": "LampGlow"}),
    ],
    "OreCart": [
        P("Shadow", "Box", [0, 0.01, 0], [1.4, 0.005, 2.0], SHADOW),
        P("Tub", "Box", [0, 0.75, 0], [1.1, 0.7, 1.6], "#5a5f66"),
        P("Ore", "Sphere", [0, 1.1, 0], [0.9, 0.4, 1.3], "#b9bec4"),
        P("WheelFL", "Cylinder", [-0.58, 0.28, 0.5], [0.5, 0.05, 0.5], "#2d2a28", [0, 0, 90]),
        P("WheelFR", "Cylinder", [0.58, 0.28, 0.5], [0.5, 0.05, 0.5], "#2d2a28", [0, 0, 90]),
        P("WheelBL", "Cylinder", [-0.58, 0.28, -0.5], [0.5, 0.05, 0.5], "#2d2a28", [0, 0, 90]),
        P("WheelBR", "Cylinder", [0.58, 0.28, -0.5], [0.5, 0.05, 0.5], "#2d2a28", [0, 0, 90]),
    ],
    "Headframe": [
        P("LegL", "Box", [-1.8, 5, 0], [0.4, 10, 0.4], "#6a4628", [0, 0, -8]),
        P("LegR", "Box", [1.8, 5, 0], [0.4, 10, 0.4], "#6a4628", [0, 0, 8]),
        P("Cross", "Box", [0, 5, 0], [3.4, 0.3, 0.3], "#7a5330"),
        P("Top", "Box", [0, 9.8, 0], [2.4, 0.4, 0.6], "#7a5330"),
        P("Wheel", "Cylinder", [0, 10.6, 0], [2.0, 0.08, 2.0], "#3c3a38", [90, 0, 0]),
        P("Shed", "Box", [0, 1.4, 2.5], [5, 2.8, 3], "#8a6a4a"),
        P("ShedRoof", "Box", [0, 2.95, 2.5], [5.4, 0.2, 3.4], "#4c3a2c"),
    ],
    "RockPile": [
        P("A", "Sphere", [0, 0.5, 0], [1.8, 1.1, 1.5], "#77726c", [0, 20, 0]),
        P("B", "Sphere", [0.9, 0.35, 0.4], [1.0, 0.7, 0.9], "#8c8780"),
        P("C", "Sphere", [-0.8, 0.3, -0.3], [0.8, 0.6, 0.7], "#66615b"),
    ],
    "Lantern": [
        P("Post", "Box", [0, 1.3, 0], [0.15, 2.6, 0.15], "#5b3a22"),
        P("Arm", "Box", [0.3, 2.5, 0], [0.6, 0.08, 0.08], "#5b3a22"),
        P("Glow", "Sphere", [0.55, 2.3, 0], [0.32, 0.4, 0.32], {"color": "#ffcf6a", "unlit": True, "name": "LampGlow"}),
    ],
    # --- Iron Horse Line ---
    "RailTrack": [
        P("RailL", "Box", [-0.72, 0.12, 0], [0.1, 0.14, 10], "#5c5f63"),
        P("RailR", "Box", [0.72, 0.12, 0], [0.1, 0.14, 10], "#5c5f63"),
    ] + [P(f"Tie{i}", "Box", [0, 0.04, -4.5 + i], [2.2, 0.08, 0.3], "#6b4a2e") for i in range(10)],
    "BoxCar": [
        P("Shadow", "Box", [0, 0.01, 0], [3.2, 0.005, 9], SHADOW),
        P("Body", "Box", [0, 2.2, 0], [2.8, 2.6, 8.4], "#8f3b2b"),
        P("Roof", "Box", [0, 3.6, 0], [3.0, 0.2, 8.6], "#5a2a20"),
        P("Door", "Box", [1.42, 2.0, 0], [0.06, 2.0, 2.4], "#6e2e22"),
        P("Frame", "Box", [0, 0.75, 0], [2.4, 0.3, 8.8], "#2b2b2b"),
        P("WheelF", "Cylinder", [0, 0.45, 2.8], [0.9, 1.2, 0.9], "#2b2b2b", [0, 0, 90]),
        P("WheelB", "Cylinder", [0, 0.45, -2.8], [0.9, 1.2, 0.9], "#2b2b2b", [0, 0, 90]),
    ],
    "Locomotive": [
        P("Shadow", "Box", [0, 0.01, 0], [3.2, 0.005, 9], SHADOW),
        P("Boiler", "Cylinder", [0, 2.3, 1.0], [2.2, 3.0, 2.2], "#2c2c30", [90, 0, 0]),
        P("Band", "Cylinder", [0, 2.3, 1.0], [2.25, 0.1, 2.25], "#b08a3a", [90, 0, 0]),
        P("Cab", "Box", [0, 2.6, -3.0], [2.8, 3.2, 2.6], "#7a2a22"),
        P("CabRoof", "Box", [0, 4.3, -3.0], [3.1, 0.2, 3.0], "#2c2c30"),
        P("Stack", "Cylinder", [0, 4.2, 3.2], [0.6, 0.9, 0.6], "#2c2c30"),
        P("Cow", "Box", [0, 0.7, 4.4], [2.4, 0.8, 0.6], "#b08a3a", [30, 0, 0]),
        P("Frame", "Box", [0, 0.75, 0], [2.4, 0.3, 8.8], "#1f1f1f"),
        P("Wheel1", "Cylinder", [0, 0.6, 2.2], [1.2, 1.2, 1.2], "#b02a22", [0, 0, 90]),
        P("Wheel2", "Cylinder", [0, 0.6, -0.2], [1.2, 1.2, 1.2], "#b02a22", [0, 0, 90]),
    ],
    "TelegraphPole": [
        P("Pole", "Cylinder", [0, 3, 0], [0.22, 3, 0.22], "#6b4a2e"),
        P("Bar", "Box", [0, 5.6, 0], [1.6, 0.12, 0.12], "#6b4a2e"),
        P("InsL", "Sphere", [-0.6, 5.72, 0], [0.12, 0.12, 0.12], "#8fb6c9"),
        P("InsR", "Sphere", [0.6, 5.72, 0], [0.12, 0.12, 0.12], "#8fb6c9"),
    ],
    # --- Fort Redwater ---
    "River": [
        P("Water", "Box", [0, 0.02, 0], [9, 0.02, 40], "#3d7fa8"),
        P("Shine", "Box", [1.2, 0.035, 4], [1.2, 0.01, 18], {"color": "#8cc4e0", "name": "Shine"}),
        P("BankL", "Box", [-4.8, 0.04, 0], [0.8, 0.06, 40], "#6b5a3c"),
        P("BankR", "Box", [4.8, 0.04, 0], [0.8, 0.06, 40], "#6b5a3c"),
    ],
    "Palisade": _logs("Log", 8, 0.55, 2.6, 0.5, "#7a5632", "#5e4026"),
    "Watchtower": [
        P("Shadow", "Box", [0, 0.01, 0], [3.4, 0.005, 3.4], SHADOW),
        P("LegFL", "Box", [-1.2, 2.5, 1.2], [0.25, 5, 0.25], "#6a4628"),
        P("LegFR", "Box", [1.2, 2.5, 1.2], [0.25, 5, 0.25], "#6a4628"),
        P("LegBL", "Box", [-1.2, 2.5, -1.2], [0.25, 5, 0.25], "#6a4628"),
        P("LegBR", "Box", [1.2, 2.5, -1.2], [0.25, 5, 0.25], "#6a4628"),
        P("Deck", "Box", [0, 5.1, 0], [3.0, 0.2, 3.0], "#7a5632"),
        P("Rail", "Box", [0, 5.7, 0], [3.0, 1.0, 3.0], "#8a6640"),
        P("Roof", "Box", [0, 7.1, 0], [2.6, 1.6, 2.6], "#4a3a2a", [0, 45, 0]),
        P("Flag", "Box", [0.5, 8.8, 0], [1.0, 0.6, 0.04], "#2f4f8f"),
        P("Pole", "Cylinder", [0, 8.5, 0], [0.06, 0.9, 0.06], "#d8d8d8"),
    ],
    "Tree": [
        P("Shadow", "Cylinder", [0, 0.015, 0], [3.0, 0.005, 3.0], SHADOW),
        P("Trunk", "Cylinder", [0, 1.3, 0], [0.4, 1.3, 0.4], "#5b3a22"),
        P("Crown", "Sphere", [0, 3.4, 0], [3.2, 2.8, 3.2], "#4f7f3a"),
        P("Crown2", "Sphere", [0.8, 3.0, 0.5], [1.8, 1.6, 1.8], "#5f9044"),
    ],
    "Cannon": [
        P("Barrel", "Cylinder", [0, 0.9, 0.3], [0.45, 1.0, 0.45], "#2f3133", [80, 0, 0]),
        P("WheelL", "Cylinder", [-0.5, 0.5, 0], [1.0, 0.06, 1.0], "#6a4628", [0, 0, 90]),
        P("WheelR", "Cylinder", [0.5, 0.5, 0], [1.0, 0.06, 1.0], "#6a4628", [0, 0, 90]),
        P("Trail", "Box", [0, 0.3, -0.9], [0.3, 0.2, 1.4], "#6a4628"),
    ],
    # --- Sidewinder Camp ---
    "Tent": [
        P("Shadow", "Box", [0, 0.01, 0], [3.4, 0.005, 3.6], SHADOW),
        P("SideL", "Box", [-0.8, 1.0, 0], [0.08, 2.3, 3.2], "#e9dcc0", [0, 0, -35]),
        P("SideR", "Box", [0.8, 1.0, 0], [0.08, 2.3, 3.2], "#e2d2b2", [0, 0, 35]),
        P("Ridge", "Cylinder", [0, 1.95, 0], [0.08, 1.7, 0.08], "#6b4a2e", [90, 0, 0]),
        P("Stripe", "Box", [0, 1.0, 1.61], [0.9, 0.3, 0.02], "#b0452e"),
    ],
    "Campfire": [
        P("Ring", "Cylinder", [0, 0.08, 0], [1.3, 0.08, 1.3], "#6f6a64"),
        P("LogA", "Cylinder", [0, 0.2, 0], [0.16, 0.55, 0.16], "#5b3a22", [90, 30, 0]),
        P("LogB", "Cylinder", [0, 0.22, 0], [0.16, 0.55, 0.16], "#5b3a22", [90, -40, 0]),
        P("Flame", "Sphere", [0, 0.5, 0], [0.55, 0.8, 0.55], {"color": "#ff8a2a", "unlit": True, "name": "Flame"}),
        P("Core", "Sphere", [0, 0.42, 0], [0.3, 0.45, 0.3], {"color": "#ffe27a", "unlit": True, "name": "FlameCore"}),
    ],
    "Wagon": [
        P("Shadow", "Box", [0, 0.01, 0], [2.2, 0.005, 4.0], SHADOW),
        P("Bed", "Box", [0, 1.0, 0], [1.6, 0.6, 3.4], "#7a5330"),
        P("Cover", "Cylinder", [0, 1.55, 0], [1.7, 1.5, 1.9], "#efe6d2", [90, 0, 0]),
        P("WheelFL", "Cylinder", [-0.9, 0.6, 1.1], [1.2, 0.05, 1.2], "#4a3320", [0, 0, 90]),
        P("WheelFR", "Cylinder", [0.9, 0.6, 1.1], [1.2, 0.05, 1.2], "#4a3320", [0, 0, 90]),
        P("WheelBL", "Cylinder", [-0.9, 0.6, -1.1], [1.2, 0.05, 1.2], "#4a3320", [0, 0, 90]),
        P("WheelBR", "Cylinder", [0.9, 0.6, -1.1], [1.2, 0.05, 1.2], "#4a3320", [0, 0, 90]),
        P("Tongue", "Box", [0, 0.7, 2.4], [0.12, 0.12, 1.6], "#5b3a22"),
    ],
    "Dune": [
        P("Hump", "Sphere", [0, 0, 0], [14, 4.5, 9], "#e3bf7e", [0, 15, 0]),
        P("Ridge", "Sphere", [2, 0.4, 1], [8, 3.6, 5], "#edcb8c", [0, 35, 0]),
    ],
    "Bones": [
        P("Skull", "Sphere", [0, 0.2, 0], [0.45, 0.35, 0.55], "#efe8d8"),
        P("HornL", "Cylinder", [-0.35, 0.3, 0.05], [0.07, 0.25, 0.07], "#efe8d8", [0, 0, 60]),
        P("HornR", "Cylinder", [0.35, 0.3, 0.05], [0.07, 0.25, 0.07], "#efe8d8", [0, 0, -60]),
        P("Rib", "Box", [0.3, 0.05, -0.8], [0.6, 0.06, 0.08], "#e6dfcf", [0, 30, 0]),
    ],
    # --- Frostbite Pass ---
    "PineTree": _pine(1.0, False),
    "SnowPine": _pine(1.2, True),
    "SnowRock": [
        P("Rock", "Sphere", [0, 0.7, 0], [2.2, 1.5, 1.9], "#7f8890", [0, 20, 6]),
        P("Cap", "Sphere", [0, 1.25, 0], [1.8, 0.6, 1.5], "#f2f6f9", [0, 20, 6]),
    ],
    "SnowBank": [
        P("Drift", "Sphere", [0, 0, 0], [6, 1.6, 3.5], "#eef3f7", [0, 10, 0]),
    ],
    "Cabin": [
        P("Shadow", "Box", [0, 0.01, 0], [6.4, 0.005, 5.4], SHADOW),
        P("Walls", "Box", [0, 1.5, 0], [6, 3, 5], "#6e4a2e"),
        P("RoofL", "Box", [-1.6, 3.6, 0], [3.6, 0.25, 5.6], "#f1f5f8", [0, 0, 30]),
        P("RoofR", "Box", [1.6, 3.6, 0], [3.6, 0.25, 5.6], "#e6edf2", [0, 0, -30]),
        P("Door", "Box", [0, 1.1, -2.52], [1.1, 2.2, 0.06], "#3e2a1a"),
        P("Window", "Box", [1.8, 1.7, -2.52], [0.9, 0.7, 0.06], {"color": "#ffd98a", "unlit": True, "name": "Window"}),
        P("Chimney", "Box", [1.6, 4.4, 1.2], [0.6, 1.6, 0.6], "#6f6a64"),
    ],
    "Mountain": [
        P("Body", "Box", [0, 10, 0], [22, 22, 22], "#6d7884", [0, 45, 30]),
        P("Snow", "Box", [0, 19.5, 0], [9, 6, 9], "#f4f7fa", [0, 45, 30]),
    ],
    # --- Black Mesa Stronghold ---
    "StoneWall": [
        P("Wall", "Box", [0, 1.6, 0], [6, 3.2, 1.0], "#4e4a48"),
        P("Base", "Box", [0, 0.25, 0], [6.2, 0.5, 1.2], "#3c3836"),
    ] + [P(f"Merlon{i}", "Box", [-2.5 + i * 1.25, 3.5, 0], [0.7, 0.6, 1.0], "#575250") for i in range(5)],
    "StoneTower": [
        P("Shadow", "Box", [0, 0.01, 0], [4.6, 0.005, 4.6], SHADOW),
        P("Body", "Box", [0, 4.5, 0], [4, 9, 4], "#4a4644"),
        P("Top", "Box", [0, 9.3, 0], [4.6, 0.6, 4.6], "#3c3836"),
        P("Slit", "Box", [0, 6, -2.02], [0.3, 1.2, 0.05], "#141212"),
        P("Torch", "Sphere", [0, 10.1, 0], [0.6, 0.9, 0.6], {"color": "#ff7a2a", "unlit": True, "name": "Flame"}),
    ] + [P(f"Merlon{i}", "Box", [-1.8 + (i % 4) * 1.2, 9.95, -1.8 if i < 4 else 1.8], [0.6, 0.7, 0.6], "#575250")
         for i in range(8)],
    "Banner": [
        P("Pole", "Cylinder", [0, 2.5, 0], [0.1, 2.5, 0.1], "#2a2624"),
        P("Cloth", "Box", [0.55, 3.8, 0], [1.0, 1.8, 0.04], "#7a1c1c"),
        P("Skull", "Sphere", [0.55, 3.9, -0.03], [0.35, 0.35, 0.02], "#e8e0cc"),
    ],
    "Torch": [
        P("Post", "Cylinder", [0, 1.0, 0], [0.12, 1.0, 0.12], "#3e2a1a"),
        P("Bowl", "Cylinder", [0, 2.05, 0], [0.4, 0.08, 0.4], "#2f2b29"),
        P("Flame", "Sphere", [0, 2.35, 0], [0.4, 0.6, 0.4], {"color": "#ff8a2a", "unlit": True, "name": "Flame"}),
    ],
    "DarkRock": [
        P("Big", "Sphere", [0, 0.8, 0], [2.4, 1.7, 2.0], "#4a3630", [0, 25, 8]),
        P("Small", "Sphere", [1.2, 0.4, 0.6], [1.0, 0.8, 0.9], "#3c2c28"),
    ],
    # --- The boss arenas' stages (tools/levels/arenas.py) ---
    "TimberBarricade": [  # the mine yard's cover: sleepers stacked between two posts
        P("Shadow", "Box", [0, 0.01, 0], [3.8, 0.005, 1.0], SHADOW),
        P("Low", "Box", [0, 0.25, 0], [3.6, 0.5, 0.6], "#7a5330"),
        P("Mid", "Box", [0.1, 0.75, 0], [3.4, 0.5, 0.55], "#6a4628"),
        P("High", "Box", [-0.1, 1.25, 0], [3.5, 0.5, 0.6], "#7a5330"),
        P("PostL", "Box", [-1.85, 0.85, 0], [0.22, 1.7, 0.7], "#4c3a2c"),
        P("PostR", "Box", [1.85, 0.85, 0], [0.22, 1.7, 0.7], "#4c3a2c"),
    ],
    "Depot": [  # a railway halt: the station house, its platform and its name board
        P("Shadow", "Box", [0, 0.01, 0], [7.4, 0.005, 5.6], SHADOW),
        P("Platform", "Box", [0, 0.3, -1.2], [7.2, 0.6, 2.8], "#8c8378"),
        P("Walls", "Box", [0, 2.0, 1.2], [6.4, 3.4, 3.0], "#c9b48a"),
        P("Trim", "Box", [0, 0.55, 1.2], [6.5, 0.5, 3.1], "#6e4a2e"),
        P("Roof", "Box", [0, 3.95, 0.2], [7.6, 0.25, 5.4], "#5a2a20", [-8, 0, 0]),
        P("Door", "Box", [0, 1.7, -0.32], [1.1, 2.2, 0.06], "#5b3a22"),
        P("WindowL", "Box", [-2.0, 2.2, -0.32], [1.0, 0.9, 0.06], "#2e3a44"),
        P("WindowR", "Box", [2.0, 2.2, -0.32], [1.0, 0.9, 0.06], "#2e3a44"),
        P("Board", "Box", [0, 3.35, -0.36], [3.6, 0.6, 0.08], "#f1e6c8"),
        P("PostL", "Box", [-3.4, 1.9, -2.4], [0.18, 3.4, 0.18], "#6e4a2e"),
        P("PostR", "Box", [3.4, 1.9, -2.4], [0.18, 3.4, 0.18], "#6e4a2e"),
    ],
    "ShowFlag": [  # a pole of the travelling show's bunting (the flag's colour is set per pole)
        P("Post", "Cylinder", [0, 2.5, 0], [0.12, 2.5, 0.12], "#f5f0e0"),
        P("Flag", "Box", [0.4, 4.6, 0], [0.8, 0.5, 0.04], "#e8402e"),
        P("Knob", "Sphere", [0, 5.08, 0], [0.22, 0.22, 0.22], "#f2c14e"),
    ],
    "RevivalTent": [  # the Preacher's meeting tent, striped canvas under a cross
        P("Shadow", "Box", [0, 0.01, 0], [10, 0.005, 8], SHADOW),
        P("Walls", "Box", [0, 1.3, 0], [9, 2.6, 7], "#efe6d2"),
        P("RoofL", "Box", [-2.3, 3.55, 0], [5.4, 0.2, 7.4], "#e4d8bc", [0, 0, 28]),
        P("RoofR", "Box", [2.3, 3.55, 0], [5.4, 0.2, 7.4], "#d8cbaa", [0, 0, -28]),
        P("StripeL", "Box", [-2.2, 1.3, -3.51], [1.0, 2.6, 0.02], "#8f2a22"),
        P("StripeR", "Box", [2.2, 1.3, -3.51], [1.0, 2.6, 0.02], "#8f2a22"),
        P("Flap", "Box", [0, 1.1, -3.52], [1.6, 2.2, 0.02], "#c4ae86"),
        P("Pole", "Cylinder", [0, 5.0, 0], [0.12, 0.8, 0.12], "#3e2a1a"),
        P("Cross", "Box", [0, 5.45, 0], [1.1, 0.16, 0.16], "#3e2a1a"),
    ],
    "Grave": [
        P("Mound", "Sphere", [0, 0.02, 0.8], [0.9, 0.25, 1.8], "#c9a66e"),
        P("Stone", "Box", [0, 0.5, 0], [0.6, 1.0, 0.15], "#8a8a86"),
        P("Top", "Cylinder", [0, 1.0, 0], [0.6, 0.3, 0.15], "#8a8a86", [90, 0, 0]),
    ],
    "SnowCliff": [  # the snow pass's rock walls
        P("Base", "Box", [0, 7, 0], [14, 14, 10], "#6d7884"),
        P("Ledge", "Box", [0.5, 9.5, -0.2], [14.4, 0.9, 10.3], "#7f8a96"),
        P("Top", "Box", [1, 15, 0.5], [10, 4, 8], "#5f6a76", [0, 12, 0]),
        P("Cap", "Box", [1, 17.1, 0.5], [10.2, 0.5, 8.2], "#f4f7fa", [0, 12, 0]),
    ],
    "Tunnel": [  # a railway tunnel's mouth, set against a cliff face
        P("Mouth", "Box", [0, 2.2, 0], [4.0, 4.4, 0.1], "#14110f"),
        P("PostL", "Box", [-2.25, 2.3, -0.1], [0.5, 4.6, 0.5], "#5f5a55"),
        P("PostR", "Box", [2.25, 2.3, -0.1], [0.5, 4.6, 0.5], "#5f5a55"),
        P("Lintel", "Box", [0, 4.75, -0.1], [5.0, 0.6, 0.5], "#5f5a55"),
        P("Snow", "Box", [0, 5.15, -0.1], [5.2, 0.2, 0.6], "#f4f7fa"),
    ],
    "Woodpile": [  # split logs under snow
        P("Shadow", "Box", [0, 0.01, 0], [4.2, 0.005, 1.4], SHADOW),
    ] + [P(f"Log{i}", "Cylinder", [-1.5 + (i % 4) * 1.0 + (0.5 if i >= 4 else 0), 0.3 + (0.55 if i >= 4 else 0), 0],
           [0.55, 0.7, 0.55], "#7a5632" if i % 2 else "#6a4628", [90, 0, 0]) for i in range(7)] + [
        P("Snow", "Box", [0, 1.25, 0], [3.4, 0.2, 1.2], "#f4f8fb"),
    ],
    "Gate": [  # the stronghold's gate between two towers
        P("Arch", "Box", [0, 3.4, 0], [5.0, 6.8, 1.4], "#3c3836"),
        P("Doors", "Box", [0, 2.0, -0.72], [3.2, 4.0, 0.06], "#2a1a12"),
        P("Bar", "Box", [0, 2.2, -0.78], [3.4, 0.3, 0.06], "#1a1614"),
        P("Lintel", "Box", [0, 6.9, 0], [5.6, 0.5, 1.6], "#575250"),
    ],
    # --- Shared ---
    "Trail": [  # a strip of the route's ground, scaled by its instance (x width, z length)
        P("Strip", "Box", [0, 0.012, 0], [1, 0.02, 1], "#c48d55"),
    ],
}

# Ground colour per setting; each level's Ground instance adds the solid floor collider.
GROUNDS = {
    "Canyon": "#c9774b",
    "Mine": "#6e6052",
    "Railway": "#b9a36e",
    "Fort": "#77934e",
    "Camp": "#e6c78a",
    "Snow": "#e9eef2",
    "Stronghold": "#5a3e32",
}

# The trail colour per setting: the path the character walks.
TRAILS = {
    "Canyon": "#b4653e",
    "Mine": "#5a4e43",
    "Railway": "#a38c5c",
    "Fort": "#a08a5c",
    "Camp": "#d4ad6d",
    "Snow": "#c9d3db",
    "Stronghold": "#3e3431",
}

# Sky, fog and ambient light per setting (look/sky/<Setting>).
SKIES = {
    "Canyon": dict(fogColor="#e8a67a", fogStartDistance=22, fogEndDistance=140, skyTopColor="#4f7fc4",
                   skyBottomColor="#f0b584", ambientLight="#9a7f78"),
    "Mine": dict(fogColor="#3a3540", fogStartDistance=12, fogEndDistance=80, skyTopColor="#1d1b2c",
                 skyBottomColor="#4d4150", ambientLight="#6a6470"),
    "Railway": dict(fogColor="#d8dcc8", fogStartDistance=30, fogEndDistance=170, skyTopColor="#3f86d8",
                    skyBottomColor="#cfe0e8", ambientLight="#8f9098"),
    "Fort": dict(fogColor="#b9d2dc", fogStartDistance=25, fogEndDistance=150, skyTopColor="#5a9ad8",
                 skyBottomColor="#d4e6ec", ambientLight="#7f8a90"),
    "Camp": dict(fogColor="#f6e2b2", fogStartDistance=20, fogEndDistance=130, skyTopColor="#7fa8d8",
                 skyBottomColor="#fbe6b6", ambientLight="#a89a86"),
    "Snow": dict(fogColor="#dfe6ec", fogStartDistance=8, fogEndDistance=85, skyTopColor="#8fa2b8",
                 skyBottomColor="#e8eef2", ambientLight="#9aa2ae"),
    "Stronghold": dict(fogColor="#6a3a30", fogStartDistance=18, fogEndDistance=110, skyTopColor="#2a1a2a",
                       skyBottomColor="#b0503a", ambientLight="#7a6060"),
}

# The scene's sun per setting: rotation, colour, intensity.
SUNS = {
    "Canyon": ([38, -50, 0], "#ffd6a8", 1.1),
    "Mine": ([62, 20, 0], "#b8b0d8", 0.6),
    "Railway": ([50, -20, 0], "#fff6e6", 1.1),
    "Fort": ([48, 30, 0], "#fff2dc", 1.0),
    "Camp": ([66, -10, 0], "#fff0c8", 1.25),
    "Snow": ([35, 40, 0], "#e6f0ff", 0.9),
    "Stronghold": ([22, -60, 0], "#ff9a6a", 0.85),
}
