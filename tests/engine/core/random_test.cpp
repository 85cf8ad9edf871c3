// The shared random draws give fixed numbers from a seed, whatever standard library the
// program was built with: a trace recorded natively replays in the browser and back.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace engine;

namespace {
template <typename Draw>
std::vector<decltype(std::declval<Draw>()())> draws(int n, Draw draw) {
    std::vector<decltype(draw())> out;
    for (int i = 0; i < n; ++i) out.push_back(draw());
    return out;
}
}  // namespace

// Expected values from an independent model of MT19937 and the division-with-rejection draw.
TEST(RandomDraws, IntegersFromASeedAreTheSameOnEveryPlatform) {
    struct Case {
        int min, max;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 3, {1, 1, 3, 1, 2, 3, 3, 2, 3, 1}},
        {0, 6, {0, 1, 5, 2, 3, 6, 5, 3, 6, 2}},
        // Half of all draws fall past the largest multiple here; the third draw is rejected.
        {0, INT_MAX, {327741615, 976413892, 1369975286, 1882953283}},
    };
    for (const Case& c : cases) {
        std::mt19937 engine(7);
        auto got = draws(int(c.expected.size()), [&] { return uniformInt(engine, c.min, c.max); });
        EXPECT_EQ(got, c.expected) << "[" << c.min << ", " << c.max << "]";
    }
}

TEST(RandomDraws, RealsFromASeedAreTheSameOnEveryPlatformAndStayInRange) {
    std::mt19937 engine(7);
    auto got = draws(3, [&] { return uniformReal(engine, 2.2f, 3.2f); });
    EXPECT_EQ(got, (std::vector<float>{2.276308298110962f, 2.4273390769958496f, 2.979918956756592f}));
    std::mt19937 any(1);
    for (int i = 0; i < 10000; ++i) {
        float r = uniformReal(any, -1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(RandomDraws, TheFullIntegerRangeAndAnEmptyRangeNeedNoRejection) {
    std::mt19937 engine(7), reference(7);
    EXPECT_EQ(uniformInt(engine, INT_MIN, INT_MAX), int(int64_t(INT_MIN) + int64_t(reference())));
    EXPECT_EQ(uniformInt(engine, 4, 4), 4);
    EXPECT_EQ(uniformInt(engine, 5, 2), 5);
}

TEST(RandomDraws, TheSharedEngineIsSeededByTheFrontEnd) {
    seedRandom(7);
    EXPECT_EQ(randomInt(1, 3), 1);
    EXPECT_EQ(randomInt(0, 6), 1);
}
