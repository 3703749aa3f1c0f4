/*
 * Small string helpers that keep no state between calls: formatting, splitting, and tests on
 * prefixes, case-blind equality and number spelling.
 */
#include "corran/utils/StringHelper.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string StringHelper::Sprintf(const char* format, ...) {
    char buffer[32768];
    va_list args;
    va_start(args, format);
    // Longer output is cut to 32767 characters, as the last place holds the terminator.
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return std::string(buffer);
}

// "a,,b" split at "," gives "a", "" and "b", and an empty s gives one empty piece. The delimiter
// must not be empty, since pos advances by its length.
std::vector<std::string> StringHelper::Split(std::string s, const std::string& delimiter) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    for (size_t found; (found = s.find(delimiter, pos)) != std::string::npos; pos = found + delimiter.size()) {
        pieces.push_back(s.substr(pos, found - pos));
    }
    pieces.push_back(s.substr(pos));
    return pieces;
}

bool StringHelper::StartsWith(const std::string& s, const std::string& prefix) {
    // Searching backwards from 0 tests the start alone.
    return s.rfind(prefix, 0) == 0;
}

bool StringHelper::IEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Takes one decimal digit, or 0x with hex digits: "7" and "0x1F" pass, "12" and "0x" do not.
bool StringHelper::IsNumber(const std::string& s) {
    if (s.size() == 1) {
        return std::isdigit(static_cast<unsigned char>(s[0])) != 0;
    }
    if (s.size() < 3 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) {
        return false;
    }
    for (size_t i = 2; i < s.size(); i++) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    return true;
}
