#pragma once
// The error the Windows-facing parts of the framework (the audio player, the DXGI
// window and the Direct3D 11 back-end) raise for a failed system call: a runtime
// error carrying the call's HRESULT.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Corran {

class HResultException : public std::runtime_error {
  public:
    // Message "HRESULT failure: 0x8007000E".
    explicit HResultException(int32_t result);
    // Message "<text> HRESULT failure: 0x8007000E".
    HResultException(int32_t result, const std::string& text);

    int32_t GetResult() const { return mResult; }

  private:
    int32_t mResult;
};

} // namespace Corran
