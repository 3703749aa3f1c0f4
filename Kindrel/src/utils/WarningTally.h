#pragma once
// The warnings of one walk over an asset: the first few are logged as they come, the
// rest only counted, and one closing line says how many were left out, so that an
// asset that repeats one fault thousands of times cannot flood the log.
#include "utils/ExtractorLog.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace QZ64 {

class WarningTally {
  public:
    static constexpr size_t kShown = 5;

    template <typename... Args> void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
        if (++mCount <= kShown) {
            KINDREL_LOG_WARN(format, std::forward<Args>(args)...);
        }
    }
    // Logs how many warnings of the walk over what were left out, when any were.
    void Summarise(std::string_view what) const {
        if (mCount > kShown) {
            KINDREL_LOG_WARN("{}: {} more warnings like these were left out ({} in all)", what, mCount - kShown,
                             mCount);
        }
    }
    size_t Count() const { return mCount; }

  private:
    size_t mCount = 0;
};

} // namespace QZ64
