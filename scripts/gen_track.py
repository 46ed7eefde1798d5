#!/usr/bin/env python3
"""Writes the car race scenes: the regime scene (cars, interface, camera), two tracks and the
loading scene. The JSON files are the scenes' source of truth; this only saves typing the
repetitive parts (waypoints, road pieces, grid). Run from the repository root:

    python3 scripts/gen_track.py            (the tracks and the loading scene)
    python3 scripts/gen_track.py --regime   (the regime scene too, losing its hand-made parts)
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")


class Scene:
    def __init__(self, flame_ids=(9200,)):
        self.objects = []
        self.next_id = 1
        self.flame_ids = list(flame_ids)  # fixed ids of the cars' nitro cores, in turn
        self.fixed = []

    def add(self, name, parent=None, components=(), fixed_id=None, **extra):
        # A fixed id (9200 on) adds an object without moving the ids of those after it.
        oid = fixed_id if fixed_id is not None else self.next_id
        if fixed_id is None:
            self.next_id += 1
        o = {"id": oid, "name": name}
        if parent is not None:
            o["parent"] = parent
        o.update(extra)
        o["components"] = list(components)
        # Fixed-id objects go last: the others keep their places, which the script indexes by id.
        (self.fixed if fixed_id is not None else self.objects).append(o)
        return oid

    def write(self, name):
        path = os.path.join(OUT, name + ".json")
        with open(path, "w") as f:
            json.dump({"objects": self.objects + self.fixed}, f, indent=1)
            f.write("\n")
        print("wrote", os.path.normpath(path))


def comp(type_, **fields):
    return {"type": type_, "fields": fields}


def box_renderer(color, mesh="Cube"):
    return comp("MeshRenderer", mesh=mesh, material={"color": color})


def r3(v):
    return [round(x, 4) for x in v]


# --- routes ---------------------------------------------------------------------------------

class Route:
    """A closed centre line made of straights and arcs, sampled by distance."""

    def __init__(self, pieces, start):
        self.pieces = pieces  # (kind, data): ("line", a, b) or ("arc", centre, radius, a0, a1)
        self.start = start    # distance of the start line from the first piece's start
        self.lengths = [self.piece_length(p) for p in pieces]
        self.length = sum(self.lengths)

    @staticmethod
    def piece_length(p):
        if p[0] == "line":
            return math.dist(p[1], p[2])
        return abs(p[4] - p[3]) * p[2]

    def point(self, d):
        d = (d + self.start) % self.length
        for p, l in zip(self.pieces, self.lengths):
            if d <= l:
                t = d / l if l else 0
                if p[0] == "line":
                    a, b = p[1], p[2]
                    return (a[0] + (b[0] - a[0]) * t, 0.0, a[1] + (b[1] - a[1]) * t)
                c, r, a0, a1 = p[1], p[2], p[3], p[4]
                ang = a0 + (a1 - a0) * t
                return (c[0] + r * math.cos(ang), 0.0, c[1] + r * math.sin(ang))
            d -= l
        return self.point(0)

    def direction(self, d):
        a, b = self.point(d - 0.5), self.point(d + 0.5)
        dx, dz = b[0] - a[0], b[2] - a[2]
        n = math.hypot(dx, dz) or 1
        return (dx / n, dz / n)

    def yaw(self, d):
        dx, dz = self.direction(d)
        return math.degrees(math.atan2(dx, dz))

    def bezier(self):
        """Control points of a closed cubic bezier path along the same line, from the start."""
        pts = []
        n = max(8, int(self.length / 20))
        step = self.length / n
        k = step / 3
        for i in range(n):
            p = self.point(i * step)
            dx, dz = self.direction(i * step)
            q = self.point((i + 1) * step)
            qx, qz = self.direction((i + 1) * step)
            pts.append(r3(p))
            pts.append(r3((p[0] + dx * k, 0, p[2] + dz * k)))
            pts.append(r3((q[0] - qx * k, 0, q[2] - qz * k)))
        return pts


def side_pieces(route, offset, arc_step):
    """Straight boxes along the route at a sideways offset (positive: to the left of the
    travel direction): one per straight, chords of about arc_step metres on the bends.
    Yields (centre, yaw, length, on_bend)."""
    for p in route.pieces:
        if p[0] == "line":
            (ax, az), (bx, bz) = p[1], p[2]
            length = math.dist(p[1], p[2])
            dx, dz = (bx - ax) / length, (bz - az) / length
            nx, nz = -dz, dx
            yield ((ax + bx) / 2 + nx * offset, (az + bz) / 2 + nz * offset,
                   math.degrees(math.atan2(dx, dz)), length, False)
            continue
        c, r, a0, a1 = p[1], p[2], p[3], p[4]
        rr = r - offset if a1 > a0 else r + offset
        n = max(2, int(math.ceil(abs(a1 - a0) * rr / arc_step)))
        for i in range(n):
            t0 = a0 + (a1 - a0) * i / n
            t1 = a0 + (a1 - a0) * (i + 1) / n
            x0, z0 = c[0] + rr * math.cos(t0), c[1] + rr * math.sin(t0)
            x1, z1 = c[0] + rr * math.cos(t1), c[1] + rr * math.sin(t1)
            yield ((x0 + x1) / 2, (z0 + z1) / 2, math.degrees(math.atan2(x1 - x0, z1 - z0)),
                   math.dist((x0, z0), (x1, z1)), True)


def distance_to_route(route, x, z):
    return min(math.hypot(x - q[0], z - q[2]) for q in (route.point(d) for d in range(0, int(route.length), 4)))


class Lcg:
    """The same scattering of trees and rocks on every run."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, a, b):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return a + (b - a) * self.state / (1 << 31)


ROAD_HALF = 6.0      # the road is 12 m wide
BARRIER_AT = 9.0     # barriers stand 3 m off the road's edge, both sides
KERB_WIDTH = 0.9
BARRIER_LAYER = 10   # left out of the racing settings' RoadMask


def dress(s, route, seed):
    """Kerbs on the bends, barriers that keep the cars on the track, trees and rocks beside
    it, a sky that fades from the horizon up, and the start/finish arch. Plain primitive
    meshes for now; the trees, rocks and the arch are the first candidates for models."""
    kerbs = s.add("Kerbs")
    k = 0
    for side in (1, -1):
        for x, z, yaw, length, bend in side_pieces(route, side * (ROAD_HALF + KERB_WIDTH / 2), 4.5):
            if not bend:
                continue
            colour = [0.85, 0.1, 0.1, 1] if k % 2 == 0 else [0.95, 0.95, 0.95, 1]
            s.add(f"Kerb{k:03}", kerbs, [box_renderer(colour)], position=r3((x, 0.03, z)),
                  rotation=[0, round(yaw, 3), 0], scale=[KERB_WIDTH, 0.06, round(length + 0.05, 3)])
            k += 1

    # Barriers: a grey wall with a red rail on top. The wall's collider reaches well above it, so
    # a car that meets it rolled over at speed is still held, and it stands on the barrier layer,
    # which the wheels never stand on: a car cannot climb it.
    barriers = s.add("Barriers")
    b = 0
    for side in (1, -1):
        for x, z, yaw, length, bend in side_pieces(route, side * BARRIER_AT, 10.0):
            wall = s.add(f"Barrier{b:03}", barriers,
                         [comp("BoxCollider", size=[1, 3, 1], center=[0, 0.5, 0]),
                          box_renderer([0.62, 0.64, 0.68, 1])],
                         layer=BARRIER_LAYER, position=r3((x, 0.55, z)), rotation=[0, round(yaw, 3), 0],
                         scale=[0.5, 1.1, round(length + 0.6, 3)])
            s.add("Rail", wall, [box_renderer([0.8, 0.12, 0.1, 1])], position=[0, 0.55, 0], scale=[1.3, 0.12, 1])
            b += 1

    # Trees and rocks between the barriers and the edge of the ground.
    scenery = s.add("Scenery")
    rng = Lcg(seed)
    placed = 0
    tries = 0
    while placed < 48 and tries < 4000:
        tries += 1
        x, z = rng.uniform(-170, 170), rng.uniform(-170, 170)
        gap = distance_to_route(route, x, z)
        if gap < BARRIER_AT + 4 or gap > 80:
            continue
        if placed % 3 == 2:
            size = rng.uniform(0.8, 2.2)
            s.add(f"Rock{placed:03}", scenery, [box_renderer([0.45, 0.44, 0.42, 1], "Sphere")],
                  position=r3((x, size * 0.3, z)), rotation=[0, round(rng.uniform(0, 360), 1), 0],
                  scale=r3((size * 1.4, size * 0.8, size)))
        else:
            height = rng.uniform(3.5, 6.5)
            tree = s.add(f"Tree{placed:03}", scenery, [], position=r3((x, 0, z)))
            s.add("Trunk", tree, [box_renderer([0.4, 0.26, 0.13, 1], "Cylinder")],
                  position=r3((0, height * 0.25, 0)), scale=r3((0.45, height * 0.25, 0.45)))
            s.add("Crown", tree, [box_renderer([0.16, 0.42 + rng.uniform(0, 0.12), 0.18, 1], "Sphere")],
                  position=r3((0, height * 0.68, 0)), scale=r3((height * 0.55, height * 0.6, height * 0.55)))
        placed += 1

    # Sky: rings of tall boards far out, pale at the horizon and deeper blue above.
    sky = s.add("Sky")
    bands = [(0, 35, [0.78, 0.87, 0.95, 1]), (35, 80, [0.6, 0.76, 0.93, 1]), (80, 130, [0.44, 0.64, 0.89, 1]),
             (130, 200, [0.3, 0.5, 0.82, 1]), (200, 420, [0.18, 0.35, 0.72, 1])]
    radius, boards = 430.0, 12
    width = 2 * math.pi * radius / boards * 1.04
    for i, (lo, hi, colour) in enumerate(bands):
        for j in range(boards):
            a = 2 * math.pi * j / boards
            s.add(f"Sky{i}_{j:02}", sky, [box_renderer(colour)],
                  position=r3((radius * math.sin(a), (lo + hi) / 2, radius * math.cos(a))),
                  rotation=[0, round(math.degrees(a), 3), 0], scale=[round(width, 2), hi - lo, 2])

    # Start/finish: a chequered line and an arch over it.
    p0 = route.point(0)
    yaw0 = route.yaw(0)
    fx, fz = route.direction(0)
    rx, rz = fz, -fx
    line = s.add("FinishLine", position=r3((p0[0], 0.025, p0[2])), rotation=[0, round(yaw0, 3), 0])
    for row in range(2):
        for col in range(12):
            colour = [0.05, 0.05, 0.05, 1] if (row + col) % 2 == 0 else [0.97, 0.97, 0.97, 1]
            s.add(f"Square{row}{col:02}", line, [box_renderer(colour)],
                  position=r3((-5.5 + col, 0, -0.5 + row)), scale=[1, 0.02, 1])
    arch = s.add("StartArch", position=r3((p0[0], 0, p0[2])), rotation=[0, round(yaw0, 3), 0])
    for side in (-1, 1):
        s.add("Pillar" + ("L" if side < 0 else "R"), arch, [comp("BoxCollider"), box_renderer([0.15, 0.17, 0.22, 1])],
              position=[side * (BARRIER_AT - 0.6), 3.5, 0], scale=[1, 7, 1])
    s.add("Beam", arch, [box_renderer([0.9, 0.15, 0.1, 1])], position=[0, 7.3, 0], scale=[2 * BARRIER_AT, 1.6, 0.8])
    s.add("BannerStripe", arch, [box_renderer([0.97, 0.97, 0.97, 1])], position=[0, 7.3, -0.45],
          scale=[2 * BARRIER_AT - 3, 0.5, 0.05])


def oval(straight, radius):
    h = straight / 2
    return Route([
        ("line", (radius, -h), (radius, h)),
        ("arc", (0, h), radius, 0.0, math.pi),
        ("line", (-radius, h), (-radius, -h)),
        ("arc", (0, -h), radius, math.pi, 2 * math.pi),
    ], start=h * 0.5)


def rounded_rect(width, depth, radius):
    w, d, r = width / 2, depth / 2, radius
    return Route([
        ("line", (w, -d + r), (w, d - r)),
        ("arc", (w - r, d - r), r, 0.0, math.pi / 2),
        ("line", (w - r, d), (-w + r, d)),
        ("arc", (-w + r, d - r), r, math.pi / 2, math.pi),
        ("line", (-w, d - r), (-w, -d + r)),
        ("arc", (-w + r, -d + r), r, math.pi, 1.5 * math.pi),
        ("line", (-w + r, -d), (w - r, -d)),
        ("arc", (w - r, -d + r), r, 1.5 * math.pi, 2 * math.pi),
    ], start=(depth - 2 * radius) * 0.25)


# --- the track scene ------------------------------------------------------------------------

def track(name, route, ramps, nitros):
    s = Scene()
    ground = s.add("Ground", components=[comp("BoxCollider", size=[700, 1, 700])], position=[0, -0.5, 0])
    s.add("GroundVisual", ground, [box_renderer([0.32, 0.52, 0.28, 1])], scale=[700, 1, 700])
    road = s.add("Road")
    seg = 8.0
    n = int(route.length / seg)
    for i in range(n):
        d = (i + 0.5) * route.length / n
        p = route.point(d)
        s.add(f"RoadPiece{i:03}", road, [box_renderer([0.22, 0.22, 0.24, 1])],
              position=r3((p[0], 0.01, p[2])), rotation=[0, round(route.yaw(d), 3), 0],
              scale=[12, 0.02, route.length / n + 0.6])

    # Route, markers and the drawn path they were laid out from.
    route_id = s.add("Route", components=[])
    waypoints = []
    spacing = 10.0
    count = int(route.length / spacing)
    for i in range(count):
        d = i * route.length / count
        waypoints.append(s.add(f"Waypoint{i:03}", route_id, [], position=r3(route.point(d)),
                               rotation=[0, round(route.yaw(d), 3), 0]))
    s.objects[route_id - 1]["components"] = [comp("WaypointCircuit", waypoints=waypoints, smoothRadius=4,
                                                              offTrackDistance=BARRIER_AT + 3)]
    markers_id = s.add("RouteMarkers")
    markers = []
    for i in range(0, count, 2):
        d = i * route.length / count
        markers.append(s.add(f"Marker{i:03}", markers_id, [box_renderer([0.9, 0.9, 0.9, 1])],
                             position=r3((route.point(d)[0], 0.03, route.point(d)[2])),
                             rotation=[0, round(route.yaw(d), 3), 0], scale=[0.4, 0.02, 2]))
    path_id = s.add("RoutePath", components=[comp("BezierPath", controlPoints=route.bezier(), closed=True)])
    s.add("RouteBuilder", components=[comp("WayPointSetter", allWayPoints=waypoints, allWayPointsVisual=markers,
                                           pathCreator=path_id, endOfPathInstruction=0,
                                           offset=route.length / count, startOffset=0, gizmoRadius=1)])

    # Ramps: a gentle wedge and a trigger that reaches up to the chassis.
    for i, d in enumerate(ramps):
        p = route.point(d)
        yaw = route.yaw(d)
        tilt = 6.0
        s.add(f"Ramp{i}", components=[comp("BoxCollider", size=[12, 0.4, 10]), box_renderer([0.8, 0.45, 0.1, 1])],
              position=r3((p[0], 5 * math.tan(math.radians(tilt)) - 0.2, p[2])),
              rotation=[-tilt, round(yaw, 3), 0])
        # Over the upper half of the wedge, so the car is off the road when it is touched.
        dx, dz = route.direction(d)
        s.add(f"RampTrigger{i}", tag="RampTrigger",
              components=[comp("BoxCollider", isTrigger=True, size=[12, 4, 4])],
              position=r3((p[0] + dx * 3, 2.2, p[2] + dz * 3)), rotation=[0, round(yaw, 3), 0])
    for i, d in enumerate(nitros):
        p = route.point(d)
        s.add(f"NitroPickup{i}", tag="Nitro",
              components=[comp("BoxCollider", isTrigger=True, size=[3, 3, 3]),
                          box_renderer([0.1, 0.6, 1.0, 1], "Sphere")],
              position=r3((p[0], 1.2, p[2])))

    # Start grid: two columns behind the start line.
    grid_id = s.add("StartGrid")
    places = []
    fx, fz = route.direction(0)
    rx, rz = fz, -fx
    for i in range(6):
        row, col = divmod(i, 2)
        back = 7 + row * 8
        side = -2.5 if col == 0 else 2.5
        p0 = route.point(0)
        pos = (p0[0] - fx * back + rx * side, 0.05, p0[2] - fz * back + rz * side)
        places.append(s.add(f"GridPlace{i}", grid_id, [], position=r3(pos),
                            rotation=[0, round(route.yaw(0), 3), 0]))
    dress(s, route, seed=len(name) * 7919 + int(route.length))

    # Countdown display (a template the controller copies).
    # It counts 3, 2, 1 a second apart, then GO, with a beep each.
    cd = s.add("Countdown", template=True, components=[comp("Canvas")],
               rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    cd_text = s.add("CountdownText", cd, [comp("AudioSource", clip="countdown_beep", playOnAwake=False, volume=0.8),
                                          comp("Text", text="3", fontSize=260, alignment=4,
                                               color=[1, 0.85, 0.2, 1])],
                    rect={"anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6], "size": [900, 340]})
    s.objects[cd_text - 1]["components"].append(comp("RaceCountdownUI", CountdownText=cd_text, BeepSource=cd_text))

    # The car a directly opened track (debug mode) is driven in; the menus' cars replace it.
    p0 = route.point(0)
    car_template(s, "SceneCar", [0.85, 0.12, 0.1, 1], coupe_config(), 1150, (1.8, 0.6, 4.0), template=False,
                 position=(p0[0] - fx * 7 - rx * 2.5, 0.05, p0[2] - fz * 7 - rz * 2.5), yaw=route.yaw(0))

    ps = s.add("PositioningSystem", components=[comp("PositioningSystem", m_PositioningAndAiPath=route_id,
                                                     m_PathForVisual=route_id)])
    s.add("GameController", components=[comp("GameController", CountdownObject=cd, CountdownTime=3,
                                             DellayCountdownShowHide=1, CarPositions=places,
                                             m_PositioningSystem=ps, RegimeForDebug="Race")])
    s.add("RaceMusic", components=[comp("AudioSource", clip="music_race", loop=True, playOnAwake=True,
                                        volume=0.5, priority=0, outputAudioMixerGroup="Music")])
    s.write(name)


# --- the regime scene ------------------------------------------------------------------------

def car_look(add, car, color, size):
    """The car's looks under `car`: body, cabin, glass, lights, bumpers and four round wheels
    with spokes; the menus' garage shows the same car. `add(name, parent, components, **extra)`
    makes an object and returns its id. Returns the body, the cabin and the wheels."""
    w, h, l = size
    # Body and cabin take the car's paint; glass, lights and bumpers keep their own colours.
    # (Built from primitive meshes; the car is the first thing to become a model.)
    body = add("Body", car, [box_renderer(color)], position=[0, 0.85, 0], scale=[w, h, l])
    cabin = add("Cabin", body, [box_renderer(color)], position=[0, 0.8, -0.1], scale=[0.8, 0.7, 0.45])
    glass = [0.32, 0.5, 0.68, 1]
    add("Windscreen", cabin, [box_renderer(glass)], position=[0, 0.05, 0.505], scale=[0.88, 0.72, 0.02])
    add("RearWindow", cabin, [box_renderer(glass)], position=[0, 0.05, -0.505], scale=[0.88, 0.66, 0.02])
    for side, name in ((-1, "Left"), (1, "Right")):
        add(name + "Window", cabin, [box_renderer(glass)], position=[side * 0.505, 0.05, 0],
              scale=[0.02, 0.66, 0.82])
        add(name + "Headlight", body, [box_renderer([1, 0.95, 0.72, 1])], position=[side * 0.32, 0.12, 0.505],
              scale=[0.22, 0.28, 0.02])
        add(name + "TailLight", body, [box_renderer([0.9, 0.06, 0.05, 1])], position=[side * 0.34, 0.15, -0.505],
              scale=[0.2, 0.22, 0.02])
    for end, name in ((1, "FrontBumper"), (-1, "RearBumper")):
        add(name, body, [box_renderer([0.12, 0.12, 0.13, 1])], position=[0, -0.38, end * 0.51],
              scale=[1.02, 0.26, 0.04])
    wheels = []
    for i, (x, z) in enumerate([(-w / 2, l * 0.32), (w / 2, l * 0.32), (-w / 2, -l * 0.32), (w / 2, -l * 0.32)]):
        wheel = add(["WheelFL", "WheelFR", "WheelRL", "WheelRR"][i], car,
                      [box_renderer([0.05, 0.05, 0.05, 1], "Cylinder")],
                      position=r3((x, 0.38, z)), rotation=[0, 0, 90], scale=[0.72, 0.14, 0.72])
        # Two crossed spokes on the hub, so the turning of the wheel shows.
        for k, (sx, sz) in enumerate(((0.78, 0.16), (0.16, 0.78))):
            add(f"Spoke{k}", wheel, [box_renderer([0.72, 0.73, 0.76, 1])], scale=[sx, 1.06, sz])
        wheels.append(wheel)
    return body, cabin, wheels


def car_template(s, name, color, config, mass, size, template=True, position=(0, 0, 0), yaw=0.0):
    w, h, l = size
    car = s.add(name, template=template, tag="Player", position=r3(position), rotation=[0, round(yaw, 3), 0])
    body, cabin, wheels = car_look(s.add, car, color, size)
    # The nitro: a plume of soft dots thrown backwards round a short bright core.
    flame = s.add("NitroFlame", car, [], active=False, position=[0, 0.6, -l / 2 - 0.5], rotation=[0, 180, 0],
                  scale=[1, 1, 1])
    core_id = s.flame_ids.pop(0)
    s.objects[flame - 1]["components"] = [
        comp("ParticleSystem", emissionRate={"constant": 90}, startColor=[1, 0.45, 0.1, 0.85], startLifetime=0.22,
             startSpeed=5, startSize=0.55, sprite="dot", maxParticles=60),
        comp("NitroFlame", plume=flame, core=core_id, plumeSpeed=5, coreSpeed=3, stretch=0.15)]
    s.add("NitroCore", flame, [comp("ParticleSystem", emissionRate={"constant": 120}, startColor=[1, 0.95, 0.7, 1],
                                    startLifetime=0.08, startSpeed=3, startSize=0.35, sprite="dot", maxParticles=30)],
          fixed_id=core_id)
    # Positional: the other cars' engines fade with their distance from the player's car.
    engine = s.add("EngineSound", car, [comp("AudioSource", clip="engine_idle", loop=True, playOnAwake=True, volume=0.08,
                                            spatialBlend=1)])
    slip = s.add("SlipSound", car, [comp("AudioSource", clip="", loop=True, playOnAwake=False, spatialBlend=1)])
    s.add("Projector", car, [comp("ProjectorStabilizationTransform")], position=[0, 0.05, 0])
    s.objects[car - 1]["components"] = [
        comp("Rigidbody", mass=mass, angularDrag=0.3, centerOfMass=[0, 0.45, 0]),
        comp("BoxCollider", center=[0, 0.85, 0], size=[w, h, l]),
        comp("Vehicle", carConfig=config, wheels=wheels, bodyRenderers=[body, cabin], carName=name),
        comp("PositioningCar"),
        comp("BoostSystem", minHeightForInAirForRampBoost=0.3, rampBoost=0.25, rampBoostApplyTime=0.3,
             rampBoostTimer=0.4, rampBoostHoldTime=0.5, availableNitro=1, nitroBoost=0.2,
             nitroBoostApplyTime=0.3, nitroBoostTimer=1.2, nitroBoostHoldTime=0.5,
             nitroBoostRemovalTime=0.5, particleSystemForNitro=flame, pickNitro=True),
        comp("AdjustCarConfiguration", minSteerAngle=24, maxSteerAngle=34, minRpm=6500, maxMinRpm=7600,
             minWeight=mass, maxWeight=mass + 300),
        comp("BodyTilt", Body=body, MaxAngle=6),
        comp("CustomAirControls", minHeightForInAir=1.2, effectSpeedMovement=6, effectSpeedRotation=60),
        comp("LimitInAirRotation", rangeZ=[-25, 25], rangeY=[-360, 360], rangeX=[-25, 25]),
        comp("CarSoundController", EngineIdleClip="engine_idle", EngineBackFireClip="engine_backfire",
             EngineSource=engine, SlipSource=slip),
    ]
    if not template:
        s.objects[car - 1]["components"].append(comp("UserControl"))
    return car


def torque_curve():
    return {"keys": [{"time": 0, "value": 0.7}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0.85}]}


def coupe_config():
    return {"MaxSteerAngle": 28, "DriveType": 2, "MaxMotorTorque": 260, "MotorTorqueFromRpmCurve": torque_curve(),
            "MaxRPM": 7000, "GearsRatio": [3.2, 2.2, 1.6, 1.25, 1.0], "MainRatio": 3.4, "ReversGearRatio": 3.0,
            "MaxBrakeTorque": 1600}


def regime():
    s = Scene(flame_ids=(9201, 9202))
    # The loadout the race car reads: the merge scene's list lengths, no display objects.
    s.add("CarLoadout", components=[comp("IdleCarConfigureController", allCaps=[None] * 18,
                                         allDumbBells=[None] * 20, allTreadMills=[None] * 19)])
    coupe = coupe_config()
    muscle = dict(coupe, MaxMotorTorque=300, GearsRatio=[3.0, 2.0, 1.5, 1.15, 0.95], MaxSteerAngle=26)
    car_template(s, "Car_Coupe", [0.85, 0.12, 0.1, 1], coupe, 1150, (1.8, 0.6, 4.0))
    car_template(s, "Car_Muscle", [0.1, 0.3, 0.85, 1], muscle, 1300, (1.9, 0.65, 4.4))

    # Camera rig: three views, each with its own camera and nitro view widening.
    rig = s.add("CameraRig")
    views = []
    for i, (pos, rot, fov) in enumerate([([0, 3.2, -7.5], [12, 0, 0], 60), ([0, 7, -13], [22, 0, 0], 55),
                                         ([0, 1.3, 0.5], [4, 0, 0], 70)]):
        holder = s.add(f"View{i}", rig, [], active=(i == 0))
        cam = s.add(f"Camera{i}", holder, [comp("Camera", fieldOfView=fov, farClipPlane=800),
                                           comp("CameraPullIn", MaxScreenShare=0.08)],
                    tag="ViewCamera", position=pos, rotation=rot)
        s.objects[holder - 1]["components"] = [comp("CameraControllerForNitros", mainCamera=cam, fovRange=[fov, fov + 15])]
        views.append({"CameraHolder": holder, "SetPositionSpeed": [6, 3, 20][i],
                      "VelocityMultiplier": [0.15, 0.3, 0.05][i], "EnableRotation": True,
                      "MinDistanceForRotation": 0.1, "SetRotationSpeed": [4, 2, 10][i]})
    s.objects[rig - 1]["components"] = [comp("CameraController", CamerasPreset=views)]

    # Race interface.
    ui = s.add("RaceUI", components=[comp("Canvas")], rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    dash = s.add("Dashboard", ui, [], rect={"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                           "size": [420, 420], "position": [-30, 30]})
    s.add("DialBG", dash, [comp("Image", color=[0, 0, 0, 0.55])],
          rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    speed = s.add("SpeedText", dash, [comp("Text", text="00", fontSize=110, alignment=4)],
                  rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [300, 130], "position": [0, 10]})
    s.add("KmhText", dash, [comp("Text", text="km/h", fontSize=40, alignment=4)],
          rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 60], "position": [0, -70]})
    gear = s.add("GearText", dash, [comp("Text", text="1", fontSize=70, alignment=4)],
                 rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [120, 90], "position": [0, -140]})
    needle = s.add("Needle", dash, [comp("Image", color=[1, 0.25, 0.1, 1])],
                   rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0], "size": [10, 180]},
                   rotation=[0, 0, 0])
    s.objects[dash - 1]["components"] = [comp("CarStateUI", SpeedText=speed, CurrentGearText=gear, TahometerArrow=needle,
                                              MinArrowAngle=135, MaxArrowAngle=-135, divideTheSpeedBy=1, maxSpeed=240,
                                              carToCheck=-1)]
    nitro = s.add("NitroButton", ui, [], rect={"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                              "size": [240, 240], "position": [30, 30]})
    count = s.add("NitroCount", nitro, [comp("Text", text="0", fontSize=64, alignment=4)],
                  rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 80], "position": [0, -60]})
    s.add("NitroLabel", nitro, [comp("Text", text="NOS", fontSize=60, alignment=4)],
          rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [200, 80], "position": [0, 30]})
    # The empty NOS shows the video mark where its count stands.
    ad = s.add("AdMarker", nitro, [comp("Image", color=[1.0, 0.82, 0.2, 1], sprite="Rounded", raycastTarget=False)],
               active=False, rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [120, 66],
                                   "position": [0, -60]})
    s.add("AdMarkerLabel", ad, [comp("Text", text="AD", fontSize=44, alignment=4, color=[0.14, 0.15, 0.22, 1],
                                     raycastTarget=False)],
          fixed_id=9200, rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    gauge_bg = s.add("NitroGaugeBG", ui, [comp("Image", color=[0, 0, 0, 0.6])], active=False,
                     rect={"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [240, 30], "position": [30, 290]})
    fill = s.add("NitroGauge", ui, [comp("Image", color=[0.1, 0.7, 1, 1], type=3, fillMethod=0, fillAmount=0)], active=False,
                 rect={"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [240, 30], "position": [30, 290]})
    s.objects[nitro - 1]["components"] = [
        comp("Image", color=[0.05, 0.35, 0.85, 0.9]),
        comp("Button", onClick=[{"target": nitro, "component": "NitroUIButton", "method": "OnClickApplyNos"}]),
        comp("NitroUIButton", adImage=ad, availableNitro=count, BGImage=gauge_bg, fillImage=fill, myButton=nitro,
             nitroTimer=2.5, initialTimer=0.4)]

    # Place and lap of the player's car, top left.
    for i, (name, caption) in enumerate([("Position", "POS"), ("Lap", "LAP")]):
        box = s.add(name + "Box", ui, [comp("Image", color=[0, 0, 0, 0.55])],
                    rect={"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [260, 190],
                          "position": [30 + i * 290, -30]})
        s.add(name + "Caption", box, [comp("Text", text=caption, fontSize=44, alignment=1,
                                           color=[0.75, 0.8, 0.9, 1])],
              rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 60], "position": [0, -10]})
        label = s.add(name + "Text", box, [comp("Text", text="-", fontSize=96, alignment=4)],
                      rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 120], "position": [0, 10]})
        if i == 0:
            position_text = label
        else:
            lap_text = label
    s.add("PlaceAndLap", ui, [comp("RacePositionUI", PositionText=position_text, LapText=lap_text)])

    # On-screen controls per scheme (mobile only).
    arrows = s.add("ArrowsControl", ui, [comp("ControlUI", ShowControlType=0, ShowOnlyOnMobile=True)],
                   rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 300], "position": [0, 320]})
    # Pads act while a finger is held on them (the throttle and brake pads are edited in the file).
    for i, (x, steer) in enumerate([(120, -1), (330, 1)]):
        b = s.add(f"Arrow{i}", arrows, [], rect={"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [180, 180],
                                                "position": [x, 0]})
        s.objects[b - 1]["components"] = [comp("Image", color=[1, 1, 1, 0.35]),
                                          comp("DrivePad", horizontal=steer, vertical=0)]
    # The steering wheel: a rim with a left half, a right half and a centre that straightens.
    wheel = s.add("SteerWheelControl", ui, [comp("ControlUI", ShowControlType=1, ShowOnlyOnMobile=True)],
                  rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 300], "position": [0, 320]})
    s.add("WheelRim", wheel, [comp("Image", color=[0.1, 0.1, 0.12, 0.6], raycastTarget=False)],
          rect={"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [280, 280], "position": [225, 0]})
    for name, x, width, value in [("WheelLeft", 145, 120, -1), ("WheelCentre", 225, 40, 0), ("WheelRight", 305, 120, 1)]:
        b = s.add(name, wheel, [], rect={"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [width, 280],
                                          "position": [x, 0]})
        s.objects[b - 1]["components"] = [comp("Image", color=[1, 1, 1, 0.2 if value else 0.45])] + (
            [comp("DrivePad", horizontal=value, vertical=0)] if value else [])

    # Results.
    results = s.add("Results", ui, [], active=False, rect={"anchorMin": [0.1, 0.25], "anchorMax": [0.9, 0.75], "size": [0, 0]})
    s.add("ResultsBG", results, [comp("Image", color=[0, 0, 0, 0.75])], rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    s.add("ResultsTitle", results, [comp("Text", text="RESULTS", fontSize=80, alignment=1)],
          rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 120], "position": [0, -20]})
    lines = s.add("ResultsLines", results, [comp("Text", text="", fontSize=48)],
                  rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-80, -300], "position": [0, -20]})
    money = s.add("ResultsMoney", results, [comp("Text", text="", fontSize=56, alignment=7)],
                  rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 100], "position": [0, 30]})
    s.add("ResultsPanel", ui, [comp("RaceResultsPanel", panel=results, resultsText=lines, moneyText=money)])
    s.write("Race_Regime")


def loading():
    s = Scene()
    s.add("LoadingCamera", components=[comp("Camera", clearColor=[0.05, 0.05, 0.08, 1])])
    ui = s.add("LoadingUI", components=[comp("Canvas")], rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})
    s.add("LoadingText", ui, [comp("Text", text="Loading...", fontSize=90, alignment=4)],
          rect={"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [900, 200]})
    s.write("RaceLoading")


if __name__ == "__main__":
    # Distances run from the start line along the route.
    track("Track1", oval(120, 38), ramps=[260], nitros=[50, 240, 300])
    track("Track2", rounded_rect(200, 110, 30), ramps=[150, 430], nitros=[110, 180, 460])
    # The regime scene has grown by hand since (the pause menu, the results' Continue): it is
    # written again only when asked for, over those additions.
    if "--regime" in sys.argv:
        regime()
    loading()
