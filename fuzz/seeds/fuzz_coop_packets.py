#!/usr/bin/env python3
# Writes the co-op driver's seeds into the folder given: a few ordinary room-server
# frames, and frames nesting 100,000 levels deep, at the top of a packet and inside a
# team state's queued packet. The seeds hold NUL-framed messages and the deep ones are
# about 200 kB each, so they are written at run time rather than kept in the tree.
# Each seed starts with the driver's two choice bytes: the read size and the map.
import json
import sys

from seed_files import write_seeds

DEPTH = 100_000


def frame(*messages):
    return b"".join(m.encode() + b"\0" for m in messages)


def packet(**fields):
    return json.dumps(fields, separators=(",", ":"))


def deep_array(closed):
    return "[" * DEPTH + ("]" * DEPTH if closed else "")


def main():
    out = sys.argv[1]
    team_state = packet(type="UPDATE_TEAM_STATE", clientId=8, targetTeamId="default",
                        state={"fileProgressFlags": [255, 1], "brokenObjects": [1]},
                        queue=[packet(type="SET_FLAG", clientId=8, flagSpace=0, flag=41),
                               packet(type="PUZZLE_STEP", clientId=8, puzzle=7, bits=1, map=7)])
    seeds = {
        "ordinary": b"\x40\x00" + frame(
            packet(type="ALL_CLIENT_STATE", state=[{"clientId": 8, "online": True, "teamId": "default"}]),
            packet(type="SET_FLAG", clientId=8, flagSpace=0, flag=41),
            packet(type="ITEM_COUNT", clientId=8, item=28, count=9),
            packet(type="PLAYER_UPDATE", clientId=8, pos=[1, 2, 3], rot=[0, 0, 0], velocity=[0, 0, 0],
                   velRanges=[0, 0, 0, 0], durationRange=[0, 1]),
            team_state),
        "deep-packet": b"\xff\x01" + frame(deep_array(True)),
        "deep-inside-packet": b"\xff\x02" + frame(
            '{"type":"SET_FLAG","clientId":8,"x":' + deep_array(True) + "}"),
        "deep-queue-entry": b"\xff\x00" + frame(packet(
            type="UPDATE_TEAM_STATE", clientId=7, targetTeamId="default",
            queue=['{"type":"SET_FLAG","clientId":7,"x":' + deep_array(True) + "}"])),
        "deep-queue-entry-open": b"\x80\x01" + frame(packet(
            type="UPDATE_TEAM_STATE", clientId=8, targetTeamId="default",
            queue=['{"type":"SET_FLAG","x":' + deep_array(False)])),
    }
    write_seeds(out, seeds)


if __name__ == "__main__":
    main()
