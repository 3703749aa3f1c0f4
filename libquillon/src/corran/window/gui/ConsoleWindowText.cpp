/*
 * Lower-cases a copy byte by byte; std::tolower needs the unsigned cast for negative chars.
 */
#include "corran/window/gui/ConsoleWindow.h"

#include <cctype>

namespace Corran {

std::string ConsoleWindow::ToLower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace Corran
