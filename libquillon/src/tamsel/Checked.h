#pragma once
// Checked access to one alternative of a variant, raising the plain
// std::bad_variant_access ("bad variant access") when another one is held.
#include <variant>

namespace tamsel {

template <typename T, typename Variant> const T& Checked(const Variant& variant) {
    if (const T* held = std::get_if<T>(&variant)) {
        return *held;
    }
    throw std::bad_variant_access();
}

} // namespace tamsel
