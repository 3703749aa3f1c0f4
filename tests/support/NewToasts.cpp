/*
 * A test takes NewestToastId as a mark; ToastsAfter then drops the queued toasts up to it. The
 * mark -1 keeps every id from 0 up.
 */
#include "NewToasts.h"

#include <algorithm>

namespace qztest {

int32_t NewestToastId() {
    const std::vector<Notification::Options> queued = Notification::GetQueued();
    return queued.empty() ? -1 : queued.back().id;
}

std::vector<Notification::Options> ToastsAfter(int32_t id) {
    std::vector<Notification::Options> after = Notification::GetQueued();
    after.erase(
        std::remove_if(after.begin(), after.end(), [id](const Notification::Options& toast) { return toast.id <= id; }),
        after.end());
    return after;
}

} // namespace qztest
