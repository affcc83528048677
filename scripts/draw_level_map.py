#!/usr/bin/env python3
"""Draws a top-down map of a level from its scene file: draw_level_map.py SCENE.json OUT.png [--size PX]

Every collider is drawn where the level places it (boxes turned by their object's yaw, spheres
and capsules as discs), coloured by what the object is: see the legend in docs/level-design.md.
North (+z) is up, east (+x) to the right; the faint grid lines are 30 apart, the darker ones
mark the square from -180 to 180 that units and generators wander in. Needs only Python 3.
"""
import json
import math
import os
import struct
import sys
import zlib

COLOURS = {
    "ground": (236, 242, 250), "grid": (214, 222, 234), "square": (150, 165, 190),
    "Wall": (120, 130, 150), "Water": (120, 185, 235), "Platform": (150, 105, 65),
    "tree": (40, 110, 70), "rock": (105, 108, 118), "prop": (215, 55, 50), "spawner": (240, 150, 200),
    "mine": (20, 20, 25), "pickup": (245, 200, 40), "generator": (120, 60, 190), "unit": (235, 120, 20),
    "firework": (255, 90, 200), "player": (20, 90, 230), "other": (170, 175, 190),
}


def load_scene(path, assets):
    scene = json.load(open(path))
    templates = {}

    def add_includes(doc, seen):
        for inc in doc.get("include", []):
            if inc in seen:
                continue
            seen.add(inc)
            sub = json.load(open(os.path.join(assets, inc)))
            add_includes(sub, seen)
            for t in sub.get("templates", []):
                templates[t["name"]] = t

    add_includes(scene, set())
    for t in scene.get("templates", []):
        templates[t["name"]] = t
    return scene, templates


def placed_objects(objects, offset=(0, 0, 0)):
    """The objects, with the copies placed under an ordinary group (a difficulty gate, the
    generators' group) lifted out to the top, at their place in the world (the groups are not
    turned or scaled)."""
    for obj in objects:
        kids = obj.get("children", [])
        p = obj.get("position", [0, 0, 0])
        at = [offset[i] + p[i] for i in range(3)]
        if not obj.get("template") and any("template" in ch for ch in kids):
            yield from placed_objects(kids, at)
        elif offset == (0, 0, 0) or "position" not in obj:
            yield obj
        else:
            yield dict(obj, position=at)


def kind_of(obj, template_name):
    """The legend entry of an object (or of a template's copy)."""
    types = {c["type"] for c in obj.get("components", [])}
    tag = obj.get("tag", "Untagged")
    name = (template_name or obj.get("name", "")).lower()
    if tag == "Player":
        return "player"
    if tag in ("Wall", "Water", "Platform"):
        return tag
    if "UnitGenerator" in types:
        return "generator"
    if tag == "AIUnit" or "AIUnit" in types:
        return "unit"
    if "Mine" in types:
        return "mine"
    if "Pickup" in types:
        return "pickup"
    if "CreateObjectOnDestroy" in types:
        return "spawner"
    if "Destroyable" in types:
        return "prop"
    if types & {"Firework", "FireworkLauncher"} or "firework" in name or "launcher" in name:
        return "firework"
    if "tree" in name:
        return "tree"
    if "rock" in name:
        return "rock"
    return "other"


def footprints(obj, origin, yaw, scale):
    """(kind-independent) shapes of an object's colliders and its children's: ('box', cx, cz, hx, hz, yaw) or
    ('disc', cx, cz, r)."""
    out = []
    sx, sz = scale[0], scale[2]
    for c in obj.get("components", []):
        center = c.get("center", [0, 0, 0])
        cx, cz = rotate(center[0] * sx, center[2] * sz, yaw)
        if c["type"] == "BoxCollider":
            size = c.get("size", [1, 1, 1])
            out.append(("box", origin[0] + cx, origin[1] + cz, size[0] * sx / 2, size[2] * sz / 2, yaw))
        elif c["type"] in ("SphereCollider", "CapsuleCollider"):
            out.append(("disc", origin[0] + cx, origin[1] + cz, c.get("radius", 0.5) * max(sx, sz)))
        elif c["type"] == "MeshCollider":
            vs = c.get("vertices", [])
            if vs:
                xs = [v[0] * sx for v in vs]
                zs = [v[2] * sz for v in vs]
                mx, mz = rotate((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2, yaw)
                out.append(("box", origin[0] + mx, origin[1] + mz, (max(xs) - min(xs)) / 2,
                            (max(zs) - min(zs)) / 2, yaw))
    for ch in obj.get("children", []):
        p = ch.get("position", [0, 0, 0])
        s = ch.get("scale", [1, 1, 1])
        px, pz = rotate(p[0] * sx, p[2] * sz, yaw)
        out += footprints(ch, (origin[0] + px, origin[1] + pz), yaw + ch.get("rotation", [0, 0, 0])[1],
                          [s[0] * sx, s[1] * scale[1], s[2] * sz])
    return out


def rotate(x, z, yaw_degrees):
    # A positive yaw turns +z towards +x (seen from above, clockwise).
    a = math.radians(yaw_degrees)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


class Canvas:
    def __init__(self, size, extent):
        self.size = size
        self.extent = extent  # world units from the middle to an edge
        self.px = bytearray(COLOURS["ground"] * (size * size))

    def to_px(self, x, z):
        k = self.size / (2 * self.extent)
        return (x + self.extent) * k, (self.extent - z) * k

    def put(self, i, j, colour):
        if 0 <= i < self.size and 0 <= j < self.size:
            o = (j * self.size + i) * 3
            self.px[o:o + 3] = bytes(colour)

    def box(self, cx, cz, hx, hz, yaw, colour):
        r = math.hypot(hx, hz)
        x0, z1 = self.to_px(cx - r, cz - r)
        x1, z0 = self.to_px(cx + r, cz + r)
        k = self.size / (2 * self.extent)
        for j in range(int(z0), int(z1) + 2):
            for i in range(int(x0), int(x1) + 2):
                wx = (i + 0.5) / k - self.extent - cx
                wz = self.extent - (j + 0.5) / k - cz
                lx, lz = rotate(wx, wz, -yaw)
                if abs(lx) <= max(hx, 0.5 / k) and abs(lz) <= max(hz, 0.5 / k):
                    self.put(i, j, colour)

    def disc(self, cx, cz, r, colour):
        k = self.size / (2 * self.extent)
        r = max(r, 0.8 / k)
        x0, z1 = self.to_px(cx - r, cz - r)
        x1, z0 = self.to_px(cx + r, cz + r)
        for j in range(int(z0), int(z1) + 2):
            for i in range(int(x0), int(x1) + 2):
                wx = (i + 0.5) / k - self.extent - cx
                wz = self.extent - (j + 0.5) / k - cz
                if wx * wx + wz * wz <= r * r:
                    self.put(i, j, colour)

    def line_x(self, x, colour):
        i, _ = self.to_px(x, 0)
        for j in range(self.size):
            self.put(int(i), j, colour)

    def line_z(self, z, colour):
        _, j = self.to_px(0, z)
        for i in range(self.size):
            self.put(i, int(j), colour)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[j * self.size * 3:(j + 1) * self.size * 3]) for j in range(self.size))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.size, self.size, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


# Drawn first to last, so small things stay visible on top of large ones.
ORDER = ["other", "Water", "Platform", "Wall", "rock", "tree", "spawner", "prop", "pickup", "mine", "firework",
         "unit", "generator", "player"]


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    size = int(argv[argv.index("--size") + 1]) if "--size" in argv else 800
    scene_path, out = argv[1], argv[2]
    assets = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(scene_path)), ".."))
    scene, templates = load_scene(scene_path, assets)
    canvas = Canvas(size, 200)
    for g in range(-180, 181, 30):
        canvas.line_x(g, COLOURS["grid"])
        canvas.line_z(g, COLOURS["grid"])
    for g in (-180, 180):
        canvas.line_x(g, COLOURS["square"])
        canvas.line_z(g, COLOURS["square"])

    shapes = []
    for obj in placed_objects(scene.get("objects", [])):
        template_name = obj.get("template")
        body = templates.get(template_name, obj) if template_name else obj
        p = obj.get("position", body.get("position", [0, 0, 0]))
        yaw = obj.get("rotation", body.get("rotation", [0, 0, 0]))[1]
        s = obj.get("scale", body.get("scale", [1, 1, 1]))
        kind = kind_of(body, template_name)
        if body.get("name") == "Ground" and not template_name:
            continue  # the floor itself is the background
        found = footprints({"components": body.get("components", [])}, (p[0], p[2]), yaw, s)
        for ch in body.get("children", []):
            ck = kind_of(ch, None)
            cp = ch.get("position", [0, 0, 0])
            rx, rz = rotate(cp[0] * s[0], cp[2] * s[2], yaw)
            cs = ch.get("scale", [1, 1, 1])
            shapes += [(ck if ck != "other" else kind, f) for f in
                       footprints(ch, (p[0] + rx, p[2] + rz), yaw + ch.get("rotation", [0, 0, 0])[1],
                                  [cs[0] * s[0], cs[1] * s[1], cs[2] * s[2]])]
        if not found and kind in ("player", "pickup", "mine", "spawner", "generator", "unit", "firework", "prop"):
            found = [("disc", p[0], p[2], 1.0)]
        shapes += [(kind, f) for f in found]
    for kind in ORDER:
        for k, f in shapes:
            if k != kind:
                continue
            colour = COLOURS.get(k, COLOURS["other"])
            if k in ("player", "mine", "pickup", "generator", "unit", "firework", "spawner"):
                # markers: at least a few pixels wide whatever the scale
                cx, cz = (f[1], f[2])
                canvas.disc(cx, cz, max(1.8 if k != "player" else 3.0, f[3] if f[0] == "disc" else 0), colour)
            elif k == "tree" and f[0] == "box":
                # the canopy, four times as wide as the trunk
                canvas.disc(f[1], f[2], 4 * max(f[3], f[4]), colour)
            elif f[0] == "box":
                canvas.box(f[1], f[2], f[3], f[4], f[5], colour)
            else:
                canvas.disc(f[1], f[2], f[3], colour)
    canvas.png(out)
    print(f"wrote {out}: {len(shapes)} shapes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
