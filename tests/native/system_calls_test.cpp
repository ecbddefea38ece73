#include "core/ui/SystemCalls.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// A part's calls as small as they come: the system's answers 0, a test's its own number.
struct ClockCalls {
    virtual ~ClockCalls() = default;
    virtual int Now() = 0;
    static ClockCalls& System();
};
struct FixedClock : ClockCalls {
    explicit FixedClock(int value) : value(value) {}
    int Now() override { return value; }
    int value;
};
ClockCalls& ClockCalls::System() {
    static FixedClock system(0);
    return system;
}

// A part as the program makes it (following the interface in force) or as a test does (given one).
struct Part {
    explicit Part(ui::SystemCalls<ClockCalls> calls = {}) : calls(calls) {}
    int Now() const { return calls->Now(); }
    ui::SystemCalls<ClockCalls> calls;
};

TEST(SystemCalls, APartFollowsTheOverrideInForceAtEachCallAndGetsTheSystemsBackAfterIt) {
    Part madeBefore;  // as the program makes it, before any test puts its calls in place
    EXPECT_EQ(madeBefore.Now(), 0);
    FixedClock outer(1), inner(2);
    {
        ui::ScopedCalls<ClockCalls> first(outer);
        EXPECT_EQ(madeBefore.Now(), 1) << "made before the override, follows it";
        Part madeDuring;
        {
            ui::ScopedCalls<ClockCalls> second(inner);
            EXPECT_EQ(madeBefore.Now(), 2);
            EXPECT_EQ(madeDuring.Now(), 2);
        }
        EXPECT_EQ(madeBefore.Now(), 1) << "the inner one puts the outer one back";
        EXPECT_EQ(madeDuring.Now(), 1);
    }
    EXPECT_EQ(madeBefore.Now(), 0) << "the system's again";
    EXPECT_EQ(&ui::SystemCalls<ClockCalls>::InForce(), &ClockCalls::System());
}

TEST(SystemCalls, AGivenInterfaceIsKeptWhateverIsInForce) {
    FixedClock given(7), other(8);
    Part part(given);
    EXPECT_EQ(part.Now(), 7);
    ui::ScopedCalls<ClockCalls> scope(other);
    EXPECT_EQ(part.Now(), 7);
    EXPECT_EQ(Part().Now(), 8);
}

TEST(SystemCalls, AnOverrideLeftByAnExceptionIsPutBack) {
    FixedClock failing(3);
    EXPECT_THROW(
        {
            ui::ScopedCalls<ClockCalls> scope(failing);
            throw std::runtime_error("a failed check");
        },
        std::runtime_error);
    EXPECT_EQ(Part().Now(), 0);
}

// The hold and the picture decoder run on threads of their own: they see the test's override.
TEST(SystemCalls, AnotherThreadSeesTheOverride) {
    FixedClock test(5);
    ui::ScopedCalls<ClockCalls> scope(test);
    Part part;
    int seen = -1;
    std::thread([&] { seen = part.Now(); }).join();
    EXPECT_EQ(seen, 5);
}

}  // namespace
