/*
 * Turns a failed HRESULT into a std::runtime_error whose text ends in the code as eight
 * hexadecimal digits, while mResult keeps the number: -2147467259 reads 0x80004005.
 */
#include "corran/audio/HResultException.h"

#include <cstdio>

namespace Corran {

namespace {

std::string FailureText(int32_t result) {
    char text[32];
    std::snprintf(text, sizeof(text), "HRESULT failure: 0x%08X", static_cast<uint32_t>(result));
    return text;
}

} // namespace

HResultException::HResultException(int32_t result) : std::runtime_error(FailureText(result)), mResult(result) {}

HResultException::HResultException(int32_t result, const std::string& text)
    : std::runtime_error(text + " " + FailureText(result)), mResult(result) {}

} // namespace Corran
