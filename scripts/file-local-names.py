#!/usr/bin/env python3
"""Finds the batched sources of one target that keep a function of one name to themselves.

A batch is one translation unit: two of its sources' file-local functions of one name
(defined in an anonymous namespace, or declared static, at namespace scope) would be
overloads of each other, which the compiler takes without a word and which a call may
then pick wrongly. The configure step runs this over each batched target's sources and
stops when it names a pair.

usage: file-local-names.py TARGET LIST_FILE
LIST_FILE holds one source path a line. Exit status 0: no pair; 1: pairs, each named on
standard output; 2: a source could not be read.
"""
import re
import sys

# Words before a "(" that do not name the function being defined.
NOT_A_NAME = {
    "__attribute__", "__declspec", "alignas", "alignof", "decltype", "noexcept",
    "requires", "sizeof", "static_assert", "throw", "typeid", "if", "for", "while",
    "switch", "return",
}

_TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?(\*/|\Z))
  | (?P<raw>(?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\()
  | (?P<string>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"?)
  | (?P<char>(?:u8|[uUL])?'(?:\\.|[^'\\\n])*'?)
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.'])*)
  | (?P<punct>::|->|.)
""", re.VERBOSE | re.DOTALL)


def strip_preprocessor(text):
    """Blanks the preprocessor lines (with their continuations), keeping line count."""
    out = []
    continuing = False
    for line in text.split("\n"):
        if continuing or line.lstrip().startswith("#"):
            continuing = line.endswith("\\")
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def tokens(text):
    """The words and punctuation of a source, comments and literals left out."""
    text = strip_preprocessor(text)
    at = 0
    while at < len(text):
        match = _TOKEN.match(text, at)
        kind = match.lastgroup if match.lastgroup != "delim" else "raw"
        if match.group("raw"):
            end = text.find(")" + match.group("delim") + '"', match.end())
            at = len(text) if end < 0 else end + len(match.group("delim")) + 2
            yield "literal"
            continue
        at = match.end()
        if kind in ("space", "line_comment", "block_comment"):
            continue
        if kind in ("string", "char", "number"):
            yield "literal"
        else:
            yield match.group(0)


def skip_angles(seq, i):
    """Index past the template argument list opening at seq[i] == "<"."""
    depth = 0
    parens = 0
    while i < len(seq):
        t = seq[i]
        if t in ("(", "["):
            parens += 1
        elif t in (")", "]"):
            parens -= 1
        elif parens == 0 and t == "<":
            depth += 1
        elif parens == 0 and t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def defined_function(seq):
    """(name, is_static) when seq, the tokens before a "{" at namespace scope, heads the
    definition of a function of a plain (unqualified) name; None otherwise. The name is
    the word before the last argument list: a macro before the head, a trailing return
    type or a noexcept() after it leave it alone."""
    name = None
    static = False
    previous = None
    i = 0
    while i < len(seq):
        t = seq[i]
        if t == "=" or t == "operator":
            return None  # a variable; an operator, which overloads by its arguments' types
        if t == ":" and previous == ")":
            break  # a constructor's initializer list
        if t == "<" and (previous == "template" or previous and re.match(r"[A-Za-z_]", previous)):
            i = skip_angles(seq, i)
            previous = ">"
            continue
        if t == "[" and i + 1 < len(seq) and seq[i + 1] == "[":
            while i + 1 < len(seq) and not (seq[i] == "]" and seq[i + 1] == "]"):
                i += 1
            i += 2
            continue
        if t == "static":
            static = True
        if t == "(":
            if previous and re.match(r"[A-Za-z_]", previous) and previous not in NOT_A_NAME:
                qualified = i >= 2 and seq[i - 2] == "::"
                name = None if qualified else previous
            depth = 0
            while i < len(seq):
                depth += seq[i] == "("
                depth -= seq[i] == ")"
                i += 1
                if depth == 0:
                    break
            previous = ")"
            continue
        previous = t
        i += 1
    return (name, static) if name else None


def namespace_names(seq):
    """The named namespaces a "namespace ... {" head opens (none for an anonymous one),
    or None when seq is no namespace head."""
    words = [t for t in seq if t not in ("inline",)]
    if not words or words[0] != "namespace":
        return None
    return [w for w in words[1:] if w != "::"]


def file_local_functions(text):
    """Each function a source keeps to itself, as "<named namespaces>::<name>"."""
    found = set()
    # Each scope: ("ns", names, anonymous) for a namespace or an extern "C" block,
    # "block" for anything else (a class, a body, an initializer), whose insides count not.
    scopes = [("ns", [], False)]
    seq = []
    parens = 0
    for t in tokens(text):
        top = scopes[-1]
        if top != "block" and parens == 0:
            if t == ";":
                seq = []
                continue
            if t == "{":
                names = namespace_names(seq)
                if names is not None:
                    scopes.append(("ns", top[1] + names, top[2] or not names))
                elif seq[:2] == ["extern", "literal"]:
                    scopes.append(top)
                else:
                    function = defined_function(seq)
                    if function:
                        name, static = function
                        if static or top[2]:
                            found.add("::".join(top[1]) + "::" + name)
                    scopes.append("block")
                seq = []
                continue
            if t == "}":
                if len(scopes) > 1:
                    scopes.pop()
                seq = []
                continue
        if top == "block":
            if t == "{":
                scopes.append("block")
            elif t == "}":
                scopes.pop()
                seq = []
            continue
        if t in ("(", "["):
            parens += 1
        elif t in (")", "]") and parens > 0:
            parens -= 1
        seq.append(t)
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().split("\n\n")[2], file=sys.stderr)
        return 2
    target, list_file = argv[1], argv[2]
    try:
        with open(list_file, encoding="utf-8") as listing:
            sources = [line.strip() for line in listing if line.strip()]
    except OSError as error:
        print(f"{target}: cannot read the source list {list_file}: {error.strerror}")
        return 2
    owners = {}
    pairs = 0
    for source in sources:
        try:
            with open(source, encoding="utf-8", errors="replace") as handle:
                names = file_local_functions(handle.read())
        except OSError as error:
            print(f"{target}: cannot read {source}: {error.strerror}")
            return 2
        for name in sorted(names):
            if name in owners:
                print(f"{target}: {source} and {owners[name]} both keep a function {name} to "
                      "themselves, and they compile in batches: rename one, or name one after SKIP")
                pairs += 1
            else:
                owners[name] = source
    return 1 if pairs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
