#pragma once
// The ROM images the port knows: the SHA-1 of the whole image as read (40 lower-case
// hexadecimal digits) to its version name. A byte-swapped or little-endian dump of
// the same image has another digest and is not in the table.
#include <string>
#include <unordered_map>

extern const std::unordered_map<std::string, std::string> KnownRomVersions;
