#!/usr/bin/env python3
# What every seed script shares: writing its seeds, each under "seed-<name>", into the
# folder it was given.
import os


def write_seeds(out, seeds):
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, "seed-" + name), "wb") as f:
            f.write(data)
