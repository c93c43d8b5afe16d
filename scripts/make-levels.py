#!/usr/bin/env python3
"""Writes assets/levels.xml: the 35 delivery levels of the town (25 for "Free"/"Cofee", 10 stunt).

The town is a grid of streets every 40 m (x and z from -120 to 120). A route starts in front
of the pizza shop, follows checkpoints at crossings to the first stop, and every later stop
lies further along the same street, so the arrow always points down a road. The clock gives
each delivery its driving distance at `PACE` m/s times a slack that shrinks as levels go on.
"""
import random
from xml.sax.saxutils import quoteattr

GRID = 40
START = (20, 0)          # on the street in front of the pizza shop (street z = 0 runs along x)
PACE = 9.0               # m/s a steady rider keeps through the town
ORDERS = ["a large pepperoni", "two margheritas", "a veggie supreme", "a family box of garlic bread",
          "a hot and spicy with extra chillies", "four cheese and a cola", "a calzone, folded twice",
          "the mushroom special", "a Hawaiian, no judging", "a party pack for twelve", "a gluten-free margherita",
          "a chicken tikka pizza", "three slices and a salad", "the chef's surprise", "a dessert pizza with chocolate"]
NAMES = ["Mrs Patel", "the Okafor twins", "old Mr Brandt", "the fire station", "Dr Lindqvist", "the school office",
         "a student flat", "the night guard", "the library", "Ms Romero", "the bakery next door", "the bowling club",
         "a birthday party", "the town hall", "the bus depot"]
REPLIES = ["On its way, hot and fresh!", "Give us ten minutes, friend.", "Our fastest rider is leaving now.",
           "Coming right up, keep the oven warm!", "Consider it done.", "It'll be there before the cheese cools.",
           "Hold tight, we're rolling.", "Best pizza in town, coming to you."]
BRIEFS = ["Follow the arrow through the checkpoints and stop next to the customer.",
          "Traffic is light today. Ride through every checkpoint and park by the customer.",
          "Stick to the streets, mind the parked cars, and stop close to the customer.",
          "The clock is ticking. Ride fast, but stop right in front of the customer.",
          "Several customers are waiting. Deliver to each one before the time runs out.",
          "Rush hour! Keep to the road and beat the clock to every door."]
STUNT_BRIEFS = ["Jump the ramps on your way. Land it, then deliver!",
                "The stunt crew left ramps all over the street. Fly over them and keep the pizza flat.",
                "Hit the ramp at full speed, then brake hard at the customer."]


def route(rng, level, deliveries):
    """Crossings to pass, whether the last street runs along x, and the way along it."""
    turns = min(1 + level // 6, 4)
    need = 16 + 16 * (deliveries - 1)  # room the stops take at least beyond the last crossing
    x, z = 0, 0
    points = []
    horizontal = True  # the start street runs along x
    way = 1
    for turn in range(turns):
        here = x if horizontal else z
        options = [d * GRID for d in (-2, -1, 1, 2) if abs(here + d * GRID) <= 120 and here + d * GRID != 0]
        if turn == turns - 1:
            options = [o for o in options if abs(here + o + (1 if o > 0 else -1) * need) <= 124] or options
        step = rng.choice(options)
        way = 1 if step > 0 else -1
        if horizontal:
            x += step
        else:
            z += step
        points.append((x, z))
        horizontal = not horizontal
    # the stops lie on from the last crossing along the street it arrived by
    return points, not horizontal, way


def more(n):
    return "? And one more order for my neighbour down the street." if n == 1 else \
        f"? And {n} more orders for my neighbours down the street."


def pickups(path):
    """Coins along the way to the first stop: on every street of the route longer than 20 m,
    at a third and two thirds of it (clear of the ramps at the middle), in alternate lanes.
    Placed from the route alone, so the levels' random choices stay as they were."""
    out = []
    for n, ((ax, az), (bx, bz)) in enumerate(zip(path, path[1:])):
        length = abs(bx - ax) + abs(bz - az)
        if length <= 20:
            continue
        for k, share in enumerate((1 / 3, 2 / 3)):
            lane = 1.5 if (n + k) % 2 == 0 else -1.5
            x, z = ax + (bx - ax) * share, az + (bz - az) * share
            out.append((round(x, 1), round(z + lane, 1)) if az == bz else (round(x + lane, 1), round(z, 1)))
    return out


def build(index, rng, stunt):
    level = index if not stunt else index - 25 + 8
    deliveries = 1 + min(3, level // 7) if not stunt else 1 + (index - 25) // 4
    crossings, along_x, direction = route(rng, level, deliveries)
    lx, lz = crossings[-1]
    # The stops follow one another down the street the same way the rider arrived, so the
    # rider never turns round at a kerb; steps shrink to fit inside the town.
    steps = [rng.choice([24, 40, 56]) for _ in range(deliveries - 1)]
    start = lx if along_x else lz
    while abs(start + direction * (16 + sum(steps))) > 124 and steps and max(steps) > 16:
        steps[steps.index(max(steps))] -= 8
    if abs(start + direction * (16 + sum(steps))) > 124:
        direction = -direction
    stops = []
    pos = 16
    for d in range(deliveries):
        stops.append((lx + direction * pos, lz) if along_x else (lx, lz + direction * pos))
        if d < len(steps):
            pos += steps[d]
    slack = 2.3 - 0.7 * (level / 24)  # later levels are tighter
    out = []
    prev = START
    path = [START] + crossings
    first = sum(abs(a[0] - b[0]) + abs(a[1] - b[1]) for a, b in zip(path, path[1:]))
    first += abs(stops[0][0] - lx) + abs(stops[0][1] - lz)
    dists = [first] + [abs(a[0] - b[0]) + abs(a[1] - b[1]) for a, b in zip(stops, stops[1:])]
    times = [round(max(20, d / PACE * slack + 6)) for d in dists]
    who = rng.sample(NAMES, deliveries)
    what = rng.choice(ORDERS)
    brief = rng.choice(STUNT_BRIEFS if stunt else BRIEFS[:4])
    if deliveries > 1 and not stunt:
        brief = BRIEFS[4] if level % 2 else BRIEFS[5]
    order = f"Hello, this is {who[0]}. Can I get {what}" + (more(deliveries - 1) if deliveries > 1 else "?")
    out.append(f'  <level index="{index}" instructions={quoteattr(brief)} order={quoteattr(order)} '
               f'reply={quoteattr(rng.choice(REPLIES))}>')
    heading = 90 if crossings[0][0] > START[0] else 270  # towards the first crossing
    out.append(f'    <start x="{START[0]}" z="{START[1]}" heading="{heading}"/>')
    for cx, cz in crossings:
        out.append(f'    <checkpoint x="{cx}" z="{cz}"/>')
    side = 1 if rng.random() < 0.5 else -1
    for (sx, sz), seconds in zip(stops, times):
        out.append(f'    <delivery x="{sx}" z="{sz}" side="{side}" along="{"x" if along_x else "z"}" seconds="{seconds}"/>')
    for px, pz in pickups(path + [stops[0]]):
        out.append(f'    <pickup x="{px:g}" z="{pz:g}"/>')
    if stunt:
        # ramps on the way: on the streets between the crossings
        for (ax, az), (bx, bz) in zip(path, path[1:]):
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            heading = 90 if az == bz else 0
            if bx < ax or bz < az:
                heading += 180
            out.append(f'    <ramp x="{mx:g}" z="{mz:g}" heading="{heading}"/>')
    out.append('  </level>')
    return out


def main():
    rng = random.Random(2026)
    lines = ['<?xml version="1.0"?>',
             '<!-- Made by scripts/make-levels.py; edit the script and run it again. -->',
             '<levels>']
    for i in range(35):
        lines += build(i, rng, i >= 25)
    lines.append('</levels>')
    with open("assets/levels.xml", "w") as f:
        f.write("\n".join(lines) + "\n")


main()
