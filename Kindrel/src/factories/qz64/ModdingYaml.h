#pragma once
// The shared pieces of every modding document reader and writer: one error form
// ("<context>: <message>"), strict number readers, the escaping of game text to and
// from YAML, and the loader that unwraps a document's single top-level key. The
// context names what is read (an asset's symbol, a key path such as "Nodes[3] Id").
#include <cstdint>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Throws std::runtime_error "<context>: <message>".
[[noreturn]] void ThrowModdingError(const std::string& context, const std::string& message);

// A scalar's text as an unsigned 32-bit number: leading white space and a sign are
// accepted, then 0x for hexadecimal, a leading 0 for octal, decimal otherwise (a minus
// sign negates modulo 2^32). Anything left over, no digit, or more than 32 bits gives
// "\"<text>\" isn't a number"; a value above max "<text> is over <max>". max
// 0xFFFFFFFF means no bound. A null node reads as the text "null"; lists, maps and
// undefined nodes raise the YAML library's own errors.
uint32_t ReadYamlUnsigned(const YAML::Node& node, const std::string& context, uint32_t max);
// The same, signed: a value outside 16 bits gives "<text> is out of range".
int16_t ReadYamlSigned(const YAML::Node& node, const std::string& context);
// A signed 32-bit number; anything else gives "\"<text>\" isn't a number".
int32_t ReadYamlInt32(const YAML::Node& node, const std::string& context);

// map[key] read as above under the context "<context> <key>"; an absent key gives
// "needs <key>" under the caller's context.
uint32_t RequireYamlUnsigned(const YAML::Node& map, const std::string& key, const std::string& context, uint32_t max);
int16_t RequireYamlSigned(const YAML::Node& map, const std::string& key, const std::string& context);

// map[key] as exactly count signed 16-bit numbers into out. An absent key gives
// "needs a <key>"; anything but a list of count elements "needs <count> numbers"
// under "<context> <key>". Elements read before a bad one stay in out.
void RequireYamlNumberList(const YAML::Node& map, const std::string& key, int16_t* out, size_t count,
                           const std::string& context);

// A list of exactly count signed 16-bit numbers into out; anything else "needs
// <count> numbers". Elements read before a bad one stay in out.
void ReadYamlShortList(const YAML::Node& node, int16_t* out, size_t count, const std::string& context);

// map[key] after the checks of RequireYamlNumberList: present, and a list of count
// elements under "<context> <key>".
YAML::Node RequireYamlList(const YAML::Node& map, const std::string& key, size_t count, const std::string& context);

// Game text from its YAML form: "\\" is one backslash, "\xNN" (two hex digits of
// either case) one byte; every other byte, a lone backslash too, stays as it is.
std::string UnescapeText(const std::string& text);
// Writes game text (up to its first zero byte) as one scalar: double-quoted when it
// is plain printable ASCII without backslashes, else single-quoted with backslashes
// doubled and other bytes as "\xNN" (upper-case digits).
void EscapeText(YAML::Emitter& emitter, const std::string& text);

// The node under the one top-level key of a modding document (the key, the asset's
// name, is not checked). A document that does not parse raises the YAML library's
// message; any other shape "needs one top-level key, the asset's name".
YAML::Node LoadModdingAssetNode(const std::vector<uint8_t>& bytes, const std::string& context);

} // namespace QZ64
