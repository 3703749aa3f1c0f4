#!/usr/bin/env python3
# Writes the shader-template driver's seeds into the folder given: the program's own
# templates and their includes, as the back-ends read them, and templates whose
# sources a driver would spend minutes and gigabytes on (macros or functions each
# using the last twice, a doubling macro nested at its use) with the tricks that hide
# such a source from a measure.
import os
import shutil
import sys

SHADERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "libquillon", "assets", "shaders")


HEADER = "@tamsel(type=glsl)\n#version 130\n"


def macro_chain(levels, uses):
    lines = ["#define M0 1.0"]
    for level in range(1, levels + 1):
        lines.append("#define M%d (%s)" % (level, " + ".join(["M%d" % (level - 1)] * uses)))
    return HEADER + "\n".join(lines) + "\nout vec4 c;\nvoid main() { c = vec4(M%d); }\n" % levels


def call_chain(levels, uses, after=""):
    lines = ["float f0(float x) { return x * 0.5; }"]
    for level in range(1, levels + 1):
        calls = " + ".join(["f%d(x)" % (level - 1)] * uses)
        lines.append("float f%d(float x)%s { return %s; }" % (level, after, calls))
    return HEADER + "\n".join(lines) + "\nout vec4 c;\nvoid main() { c = vec4(f%d(1.0)); }\n" % levels


def nested_doubling(levels):
    use = "x"
    for _ in range(levels):
        use = "TWICE(" + use + ")"
    return HEADER + "#define TWICE(a) a a\nfloat x;\nvoid main() { float y = " + use + "; }\n"


BOMBS = {
    "macros-40": macro_chain(40, 2),
    "macros-18": macro_chain(18, 2),
    "calls-40": call_chain(40, 2),
    "calls-18": call_chain(18, 2),
    "calls-semantics": call_chain(40, 2, " : COLOR"),
    "nested-doubling": nested_doubling(40),
    "deep-chain": call_chain(80, 1),
    "generated-macros": HEADER + "#define M0 1.0\n@for(i in 1..41)\n#define M@{i} (M@{i - 1} + M@{i - 1})\n@end\n"
    "void main() { float y = M40; }\n",
    "pasting": HEADER + "#define NAME(n) f##n\nvoid main() { NAME(1)(1.0); }\n",
    "brace-macro": HEADER + "#define BODY { return; }\nvoid main() BODY\n",
    "open-call": HEADER + "#define OPEN TWICE(\n#define TWICE(a) a a\nvoid main() { OPEN 1.0); }\n",
    "bare-macro": HEADER + "#define TWICE(a) a a\n#define CALLER TWICE\nvoid main() { CALLER(1.0); }\n",
    "each-other": HEADER + "#define A (B + 1.0)\n#define B (A + 1.0)\nvoid main() { float y = A; }\n",
    "macro-name": HEADER + "#define NAME f1\nfloat NAME(float x) { return x; }\n",
    "macro-params": HEADER + "#define PARAMS (float x)\nfloat f1 PARAMS { return x; }\n",
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in BOMBS.items():
        with open(os.path.join(out, "bomb-" + name), "w") as seed:
            seed.write(text)
    for folder, _, files in os.walk(SHADERS):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), SHADERS)
            shutil.copyfile(os.path.join(folder, name), os.path.join(out, "seed-" + relative.replace(os.sep, "-")))


if __name__ == "__main__":
    main()
