"""Verification jobs for the tests, as JSON Lines bytes: real runs that pass,
the same runs tampered with (most still judged, some refused), and lines
that are no job at all. Deterministic for a given count and seed; the tests
take the expected results from `qor verify --batch`, not from here."""

import json
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Stage ends 1..10 units, litter in lane 2 at 0.7 units, a rock in lane 2 at 5.
SMALL_COURSE = {
    "version": 1, "seed": 0, "ends": [1000 * i for i in range(1, 11)], "waves": [],
    "items": [
        {"id": 0, "kind": 0, "lane": 2, "z": 700, "stage": 1, "radius": 500, "height": 0,
         "direction": 0},
        {"id": 1, "kind": 2, "lane": 2, "z": 5000, "stage": 5, "radius": 500, "height": 1000,
         "direction": 0},
    ],
}


def _compact(value):
    return json.dumps(value, separators=(",", ":")).encode()


def _examples():
    course = json.loads((ROOT / "examples" / "course.json").read_text())
    message = json.loads((ROOT / "examples" / "replay.json").read_text())
    return course, message


def _good(rng, course, message):
    replay = message["replay"]
    choice = rng.randrange(5)
    if choice == 0:
        return {"course": course, "replay": replay}
    if choice == 1:
        return {"course": course, "replay": message}  # the whole message
    if choice == 2:
        return {"launch": {"runId": "r", "seed": 7, "course": course}, "replay": replay,
                "shield": rng.randrange(3), "jump": rng.randrange(3)}
    if choice == 3:
        dodge = {"version": 1, "ticks": 100, "inputs": [{"tick": 3, "lane": 3, "jump": False}]}
        return {"course": SMALL_COURSE, "replay": dodge}
    return {"course": SMALL_COURSE, "replay": {"version": 1, "ticks": 100, "inputs": []},
            "shield": 1}


def _tampered(rng, course, message):
    replay = json.loads(json.dumps(message["replay"]))
    inputs = replay["inputs"]
    choice = rng.randrange(6)
    if choice == 0:  # an input moved: still a run, another result
        inputs[rng.randrange(len(inputs))]["tick"] += 1
    elif choice == 1:  # a lane that does not exist
        inputs[rng.randrange(len(inputs))]["lane"] = 7
    elif choice == 2:  # inputs out of order
        inputs.reverse()
    elif choice == 3:  # more ticks than a run may have
        replay["ticks"] = 36001
    elif choice == 4:  # the course itself changed under the replay
        changed = json.loads(json.dumps(course))
        changed["items"][rng.randrange(len(changed["items"]))]["lane"] = rng.randrange(4)
        return {"course": changed, "replay": replay}
    else:  # a power-up count claimed that no launch gave
        return {"course": course, "replay": replay, "shield": rng.randrange(-2, 50)}
    return {"course": course, "replay": replay}


MALFORMED = [
    b"",
    b"   ",
    b"not json",
    b"[]",
    b'{"id":1}',
    b'{"id":2,"course":{}}',
    b'{"id":3,"course":{},"launch":{},"replay":{}}',
    b'{"id":4,"course":{},"replay":{},"shield":"2"}',
    b'{"id":5,"course":{},"replay":{},"jump":4294967296}',
    b'{"id":{"a":[1,2,{"b":null}]},"replay":{"version":1}',
    b'{"id":6,"id":7,"course":{},"replay":{}}',
    b'{"id":\xff\xfe,"course":{}}',
    b'{"id":"\xc3\xa9t\xc3\xa9","course":1,"replay":2}',
    b'{"id":8,"course":{"version":1},"replay":{"version":1,"ticks":1,"inputs":[]}}\r',
    b'{"id":[' + b"[" * 40 + b"]" * 40 + b'],"course":{},"replay":{}}',
]


def make_lines(count, seed=1):
    """`count` job lines (without line breaks): about half good, a third
    tampered, the rest malformed; ids of several kinds, some repeated."""
    rng = random.Random(seed)
    course, message = _examples()
    lines = []
    for index in range(count):
        roll = rng.random()
        if roll < 0.1:
            lines.append(MALFORMED[rng.randrange(len(MALFORMED))])
            continue
        job = _good(rng, course, message) if roll < 0.6 else _tampered(rng, course, message)
        kind = rng.randrange(4)
        if kind == 0:
            job = {"id": index, **job}
        elif kind == 1:
            job = {"id": f"run-{index}", **job}
        elif kind == 2:
            job = {**job, "id": {"player": index % 97, "n": [index]}}
        lines.append(_compact(job))  # kind 3: no id
    return lines
