#pragma once
// The fixed-size text buffers that Dear ImGui's input fields edit in place.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace Corran {

// Copies text into buffer, cut to what it holds before its NUL.
template <size_t N> void CopyIntoTextBuffer(std::array<char, N>& buffer, const std::string& text) {
    static_assert(N > 0, "a text buffer holds at least its NUL");
    const size_t length = std::min(text.size(), N - 1);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
}

} // namespace Corran
