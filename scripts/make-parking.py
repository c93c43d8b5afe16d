#!/usr/bin/env python3
"""Writes assets/parking.xml: the 25 parking-delivery levels of the town and their 28 spots.

The town is a grid of streets every 40 m (x and z from -120 to 120). Each spot lies in the
right-hand lane half-way along a block of an inner street; level L parks in spot L - 1 and
starts on a crossing street, so the way there is one straight ride, a turn at the corner
and a second straight ride. The traffic circles the outer ring road, away from the routes;
the heavy obstacles stand on streets no route uses, and each level's three bonuses\nwhere its own route does not pass.
"""
import random
from xml.sax.saxutils import quoteattr

GRID = 40
INNER = [-80, -40, 0, 40, 80]
LANE = 2.5
PARKED = [(-20, -6.8), (60, 6.8), (-46.8, -60), (86.8, 20), (-6.8, 100), (100, -33.2)]
SECONDS = [45, 90, 90, 120, 75, 105, 135, 90, 90, 75, 135, 105, 105, 135, 105, 105, 102, 135,
           120, 105, 135, 120, 105, 120, 120]
PACE = 5.0  # m/s on average, turns and the stop included: the count-down must be kind


def near(p, q, d):
    return (p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 < d * d


def seg_near(p, a, b, d):
    ax, az = a
    bx, bz = b
    px, pz = p
    vx, vz = bx - ax, bz - az
    L = vx * vx + vz * vz
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * vx + (pz - az) * vz) / L))
    return near(p, (ax + t * vx, az + t * vz), d)


def first_level():
    """Level 1 is one straight ride down the street to the spot: no corner to turn."""
    return {"spot": (20, -40 - LANE), "spot_heading": 90, "start": (-30, -40 - LANE), "start_heading": 90,
            "corner": None, "length": 50}


def level_for(rng, index, budget, used):
    """A spot, a start on a crossing street and the corner between them."""
    if index == 0:
        return first_level()
    for _ in range(1000):
        along_x = rng.random() < 0.5
        line = rng.choice(INNER)                          # the spot's street
        mid = rng.choice([-60, -20, 20, 60])              # half-way along a block
        cross = rng.choice([c for c in INNER if abs(c - mid) >= 20])  # the start's street
        run = rng.choice([20, 60]) * rng.choice([-1, 1])  # how far up the crossing street it starts
        if abs(line + run) > 100:
            continue
        # Along the spot's street the rider heads from the corner towards the spot.
        heading_sign = 1 if mid > cross else -1
        if along_x:
            corner = (cross, line)
            spot = (mid, line - LANE * heading_sign)     # right-hand lane heading +x is -z
            start = (cross, line + run)
            start_heading = 180 if run > 0 else 0
            spot_heading = 90 if heading_sign > 0 else 270
        else:
            corner = (line, cross)
            spot = (line + LANE * heading_sign, mid)     # right-hand lane heading +z is +x
            start = (line + run, cross)
            start_heading = 270 if run > 0 else 90
            spot_heading = 0 if heading_sign > 0 else 180
        length = abs(run) + abs(mid - cross)
        if length / PACE > budget or length < 40:
            continue
        if any(near(spot, p, 12) or near(start, p, 10) for p in PARKED) or any(near(spot, u, 15) for u in used):
            continue
        return {"spot": spot, "spot_heading": spot_heading, "start": start, "start_heading": start_heading,
                "corner": corner, "length": length}
    raise SystemExit("no level fits level %d" % index)


def main():
    rng = random.Random(12)
    levels, used = [], []
    for i in range(25):
        levels.append(level_for(rng, i, SECONDS[i], used))
        used.append(levels[-1]["spot"])
    spots = [dict(x=l["spot"][0], z=l["spot"][1], heading=l["spot_heading"]) for l in levels]
    # Three more spots, for the next targets past the last level's.
    for i in range(3):
        extra = level_for(rng, 25 + i, 1000, used)
        used.append(extra["spot"])
        spots.append(dict(x=extra["spot"][0], z=extra["spot"][1], heading=extra["spot_heading"]))
    routes = [(l["start"], l["corner"] or l["start"], l["spot"]) for l in levels]

    def clear_of_routes(p, d):
        return not any(seg_near(p, a, b, d) or seg_near(p, b, c, d) for a, b, c in routes) and \
            not any(near(p, (s["x"], s["z"]), d) for s in spots)

    candidates = [(x, z) for x in INNER for z in [-60, -20, 20, 60]] + [(z, x) for x in INNER for z in [-60, -20, 20, 60]]
    free = [p for p in candidates if clear_of_routes(p, 9) and not any(near(p, q, 10) for q in PARKED)]
    rng.shuffle(free)
    obstacles = free[:4]

    def bonuses_for(level):
        a, b, c = routes[level]
        spots_here = [(s["x"], s["z"]) for s in spots]
        ok = [p for p in candidates if not seg_near(p, a, b, 12) and not seg_near(p, b, c, 12)
              and not any(near(p, q, 10) for q in spots_here + PARKED + obstacles)]
        rng.shuffle(ok)
        return ok[:3]

    out = ['<?xml version="1.0"?>',
           '<!-- Made by scripts/make-parking.py; edit the script and run it again. -->',
           '<!-- Level L starts at its start pose and parks in spot L - 1; `via` is the corner a rider turns',
           '     at (the script command play-level rides through it). Spots are tagged "male" or "female"',
           '     for the thank-you voice. Traffic rides the loops; obstacles are heavy and end the level. -->',
           '<parking>']
    for i, l in enumerate(levels):
        out.append('  <level index="%d" seconds="%d" metres="%d">' % (i, SECONDS[i], l["length"]))
        out.append('    <start x="%g" z="%g" heading="%d"/>' % (l["start"][0], l["start"][1], l["start_heading"]))
        if l["corner"]:
            out.append('    <via x="%g" z="%g"/>' % l["corner"])
        for x, z in bonuses_for(i):
            out.append('    <bonus x="%g" z="%g"/>' % (x, z))
        out.append('  </level>')
    for i, s in enumerate(spots):
        out.append('  <spot index="%d" x="%g" z="%g" heading="%d" voice=%s/>' %
                   (i, s["x"], s["z"], s["heading"], quoteattr("male" if i % 3 != 1 else "female")))
    for x, z in obstacles:
        out.append('  <obstacle x="%g" z="%g"/>' % (x, z))
    ring = 120 - LANE
    out.append('  <traffic vehicle="Hatchback" kmh="30">')
    for x, z in [(-ring, -ring), (ring, -ring), (ring, ring), (-ring, ring)]:
        out.append('    <waypoint x="%g" z="%g"/>' % (x, z))
    out.append('  </traffic>')
    for start in range(1, 3):
        out.append('  <traffic vehicle="%s" kmh="26" offset="%d">' % ("Pickup" if start == 1 else "Hatchback", start))
        pts = [(-ring, -ring), (ring, -ring), (ring, ring), (-ring, ring)]
        pts = pts[start * 1:] + pts[:start * 1]
        for x, z in pts:
            out.append('    <waypoint x="%g" z="%g"/>' % (x, z))
        out.append('  </traffic>')
    out.append('</parking>')
    with open("assets/parking.xml", "w") as f:
        f.write("\n".join(out) + "\n")


main()
