// The pace kept of what peers make the client show: a burst at once, then one an
// interval, one warning for a stretch of refusals.
#include "port/Network/Kelsto/KelstoRateLimit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qztest {
namespace rate_limit_test {

namespace {

// The limiter counts in nanoseconds: 2 * kSecond is the interval its warning below gives as 2000
// ms.
constexpr int64_t kSecond = 1'000'000'000;

TEST(RateLimitTest, ABurstAtOnceThenOneAnInterval) {
    const struct {
        const char* name;
        std::vector<int64_t> times; // of the events, in seconds
        // One answer for each entry of times, matched by index, so both lists must be equally
        // long.
        std::vector<bool> admitted;
    } rows[] = {
        { "three at once", { 0, 0, 0 }, { true, true, true } },
        { "a fourth at once", { 0, 0, 0, 0 }, { true, true, true, false } },
        { "one more after an interval", { 0, 0, 0, 0, 2, 2 }, { true, true, true, false, true, false } },
        { "a steady pace of one an interval", { 0, 2, 4, 6, 8 }, { true, true, true, true, true } },
        { "the whole burst back after three idle intervals",
          { 0, 0, 0, 6, 6, 6, 6 },
          { true, true, true, true, true, true, false } },
    };
    for (const auto& row : rows) {
        // A new limiter for each row, so none starts with a spent burst. With events at 0, 0, 0,
        // 0, 2, 2 the fourth is refused, the first at 2 s takes the one place regained, and the
        // next is refused again.
        KelstoRateLimit limit("Things", "the rest wait", 3, 2 * kSecond);
        for (size_t i = 0; i < row.times.size(); i++) {
            EXPECT_EQ(limit.Admit(row.times[i] * kSecond), row.admitted[i]) << row.name << ", event " << i;
        }
    }
}

TEST(RateLimitTest, OneWarningAStretchOfRefusals) {
    LogCapture log;
    KelstoRateLimit limit("Things", "the rest wait", 2, 2 * kSecond);
    const auto warnings = [&] {
        return log.CountContaining(
            spdlog::level::warn,
            "[Kelsto] Things come faster than 2 at once and then one every 2000 ms; the rest wait");
    };
    // 200 events, 0.1 s apart.
    for (int64_t time = 0; time < 20 * kSecond; time += kSecond / 10) {
        limit.Admit(time);
    }
    EXPECT_EQ(warnings(), 1u) << "a flood admitted one an interval is one stretch";
    // More than 20 s after the last event, so the whole burst of 2 is back and the third is
    // refused.
    EXPECT_TRUE(limit.Admit(40 * kSecond));
    EXPECT_TRUE(limit.Admit(40 * kSecond));
    EXPECT_FALSE(limit.Admit(40 * kSecond));
    EXPECT_EQ(warnings(), 2u) << "after the pace fell, a new stretch";
    // Gives the burst back with no time passed: the same instant was refused just before.
    limit.Reset();
    EXPECT_TRUE(limit.Admit(40 * kSecond));
    EXPECT_TRUE(limit.Admit(40 * kSecond));
}

} // namespace

}  // namespace rate_limit_test
} // namespace qztest
