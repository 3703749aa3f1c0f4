#pragma once
// Every source that logs or formats calls fmt's formatting engine, detail::vformat_to
// for char, a template that each would otherwise compile again with everything it
// calls (about seven seconds a source in the sanitizer build). The fmt library holds
// that instance already: declaring it here leaves it to the link. The build puts this
// header before every C++ source (QuorvaneCompiler.cmake).
#include <fmt/core.h>

#ifndef FMT_HEADER_ONLY
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
} // namespace detail
FMT_END_NAMESPACE
#endif
