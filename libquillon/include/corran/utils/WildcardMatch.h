#pragma once
// Shell-style matching of a whole byte string against a pattern.

// "*" matches any run of bytes, "?" any one byte, "[set]" one byte of the set
// ("[!set]" one byte outside it; members are bytes or ranges such as "a-z", and a
// "]" right after the opening "[" or "[!" is a member), "\" makes the next byte
// ordinary. Bytes compare exactly, ranges as unsigned values. A "[" without its
// closing "]" is an ordinary byte. Both strings end at their NUL.
bool wildcard_match(const char* pattern, const char* text);
