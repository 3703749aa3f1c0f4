#!/usr/bin/env python3
"""Each shape in which two batched sources may keep a function of one name to themselves
stops the configure step, naming the pair; the shapes that are no such pair let it pass.

usage: shapes.py PROJECT_SOURCE_DIR WORK_DIR
Each row configures a project of two sources that includes cmake/QuorvaneBatches.cmake
and checks them as one target's batched sources.
"""
import os
import shutil
import subprocess
import sys

# (row, first source, second source, the pair's name or None where configure passes)
ROWS = [
    ("anonymous namespace at a line's start",
     "namespace {\nint Twice(int v) { return v * 2; }\n} // namespace\n",
     "namespace {\nfloat Twice(float v) { return v * 2; }\n} // namespace\n", "::Twice"),
    ("static function",
     "static int Twice(int v) { return v * 2; }\n",
     "static float Twice(float v) { return v * 2; }\n", "::Twice"),
    ("indented definitions",
     "namespace Game {\n  namespace {\n    int Twice(int v) { return v * 2; }\n  }\n}\n",
     "namespace Game {\n  static float Twice(float v) { return v * 2; }\n}\n", "Game::Twice"),
    ("return type on the line before",
     "static int\nTwice(int v)\n{\n  return v * 2;\n}\n",
     "namespace {\nfloat\nTwice(float v) {\n  return v * 2;\n}\n}\n", "::Twice"),
    ("inline static",
     "inline static int Twice(int v) { return v * 2; }\n",
     "static inline float Twice(float v) { return v * 2; }\n", "::Twice"),
    ("nested namespaces written either way",
     "namespace Game::Rules {\nnamespace {\nint Twice(int v) { return v * 2; }\n}\n}\n",
     "namespace Game {\nnamespace Rules {\nstatic float Twice(float v) { return v * 2; }\n}\n}\n",
     "Game::Rules::Twice"),
    ("a named and an anonymous namespace on one line",
     "namespace Game { namespace {\nint Twice(int v) { return v * 2; }\n} }\n",
     "namespace Game { namespace { float Twice(float v) { return v * 2; } } }\n", "Game::Twice"),
    ("template headers holding a >",
     "namespace {\ntemplate <typename T, typename = std::enable_if_t<(sizeof(T) > 1)>>\n"
     "T Twice(T v) { return v * 2; }\n}\n",
     "template <int N, typename = std::enable_if_t<(N > 0)>>\nstatic int Twice(int v) { return v * N; }\n",
     "::Twice"),
    ("a macro, an attribute and a trailing return type around the head",
     "#define LOCAL static\nLOCAL_MARK(one)\n[[nodiscard]] static auto Twice(int v) -> decltype(v) {\n"
     "  return v * 2;\n}\n",
     "namespace {\n__attribute__((unused)) float Twice(float v) noexcept(true) { return v * 2; }\n}\n",
     "::Twice"),
    ("after a class, a lambda, a string with braces and a comment with braces",
     "namespace {\nstruct Box { int Twice(int v) { return v; } };\nauto f = [](int v) { return v; };\n"
     "const char* kText = \"} namespace { {\";\n/* } } */\nint Twice(int v) { return v * 2; }\n}\n",
     "static float Twice(float v) { return v * 2; }\n", "::Twice"),
    ("one name in two named namespaces",
     "namespace Game {\nstatic int Twice(int v) { return v * 2; }\n}\n",
     "namespace Menu {\nstatic float Twice(float v) { return v * 2; }\n}\n", None),
    ("functions that are not file-local",
     "int Twice(int v) { return v * 2; }\nstruct Box { static int Thrice(int v) { return v * 3; } };\n",
     "namespace Game {\nfloat Twice(float v) { return v * 2; }\n}\n"
     "int Box::Thrice(int v) { return v * 3; }\n", None),
    ("members defined out of their class in an anonymous namespace",
     "namespace {\nstruct Box {\n  Box();\n  int Twice(int v);\n  int size;\n};\n"
     "Box::Box() : size(Twice(0)) {}\nint Box::Twice(int v) { return v * 2; }\n}\n",
     "static float Twice(float v) { return v * 2; }\nstatic int size(int v) { return v; }\n", None),
    ("declarations, variables, operators and names in comments or strings",
     "static int Twice(int v);\nstatic int kTwice = Twice(1);\nnamespace {\nbool operator==(A, A) { return true; }\n}\n"
     "// static int Half(int v) { return v / 2; }\n",
     "static const char* kText = \"static int Half(int v) { return v / 2; }\";\n"
     "namespace {\nbool operator==(B, B) { return true; }\n}\n", None),
]

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(shape NONE)
include({root}/cmake/QuorvaneBatches.cmake)
qz_check_file_local_names(shape ${{CMAKE_CURRENT_SOURCE_DIR}}/a.cpp ${{CMAKE_CURRENT_SOURCE_DIR}}/b.cpp)
"""


def run_row(root, work, index, row):
    name, first, second, pair = row
    folder = os.path.join(work, f"row{index}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for file_name, text in (("a.cpp", first), ("b.cpp", second)):
        with open(os.path.join(folder, file_name), "w", encoding="utf-8") as source:
            source.write(text)
    with open(os.path.join(folder, "CMakeLists.txt"), "w", encoding="utf-8") as project:
        project.write(PROJECT.format(root=root))
    run = subprocess.run(["cmake", "-S", folder, "-B", os.path.join(folder, "build")],
                         capture_output=True, text=True, timeout=120)
    said = run.stdout + run.stderr
    if pair is None:
        return run.returncode == 0, f"configure stopped:\n{said}"
    named = f"both keep a function {pair} to themselves" in " ".join(said.split())
    return run.returncode != 0 and named, f"configure did not stop naming {pair}:\n{said}"


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    root, work = argv[1], argv[2]
    passed = failed = 0
    for index, row in enumerate(ROWS):
        ok, why = run_row(root, work, index, row)
        if ok:
            passed += 1
        else:
            failed += 1
            print(f"FAILED: {row[0]}: {why}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
