#pragma once
// Byte-string helpers shared by the framework, the port and the extractor. Case
// handling touches ASCII letters only.
#include <string>
#include <vector>

class StringHelper {
  public:
    // printf-style formatting; the result is cut at 32767 characters.
    static std::string Sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Pieces between every occurrence of a non-empty delimiter: always one more
    // piece than there are delimiters, empty pieces kept.
    static std::vector<std::string> Split(std::string s, const std::string& delimiter);
    static bool StartsWith(const std::string& s, const std::string& prefix);
    static bool IEquals(const std::string& a, const std::string& b);
    // A single decimal digit, or "0x"/"0X" followed by one or more hex digits.
    static bool IsNumber(const std::string& s);
};
