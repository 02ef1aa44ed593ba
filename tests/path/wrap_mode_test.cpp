#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/path/WrapMode.h"

using namespace eng;

namespace {

struct WrapCase {
    int mode;
    float v;
    float expected;
};

constexpr WrapCase kWrapCases[] = {
    // default and loop: repeated into [0, 1), negative values included
    {kWrapDefault, 0.25f, 0.25f},
    {kWrapDefault, 1.f, 0.f},
    {kWrapDefault, 1.25f, 0.25f},
    {kWrapDefault, -0.25f, 0.75f},
    {kWrapDefault, -1.f, 0.f},
    {kWrapLoop, 0.f, 0.f},
    {kWrapLoop, 1.f, 0.f},
    {kWrapLoop, 2.75f, 0.75f},
    {kWrapLoop, -2.25f, 0.75f},
    // once and clamp forever: limited to [0, 1]
    {kWrapOnce, 0.3f, 0.3f},
    {kWrapOnce, 1.f, 1.f},
    {kWrapOnce, 1.7f, 1.f},
    {kWrapOnce, -0.5f, 0.f},
    {kWrapClampForever, 1.f, 1.f},
    {kWrapClampForever, 5.f, 1.f},
    {kWrapClampForever, -2.f, 0.f},
    // ping-pong: there and back, period 2
    {kWrapPingPong, 0.3f, 0.3f},
    {kWrapPingPong, 1.f, 1.f},
    {kWrapPingPong, 1.5f, 0.5f},
    {kWrapPingPong, 2.f, 0.f},
    {kWrapPingPong, 2.2f, 0.2f},
    {kWrapPingPong, 3.25f, 0.75f},
    {kWrapPingPong, -0.3f, 0.3f},
    // codes no row knows: unchanged
    {3, 1.7f, 1.7f},
    {3, -0.4f, -0.4f},
    {16, 12.5f, 12.5f},
    {-1, -3.f, -3.f},
};

}  // namespace

TEST(WrapValue, FollowsTheWrapTable) {
    for (const WrapCase& c : kWrapCases) {
        EXPECT_NEAR(WrapValue(c.v, c.mode), c.expected, 1e-5f) << "mode " << c.mode << ", v " << c.v;
    }
}

TEST(WrapValue, RepeatOfATinyNegativeStaysBelowOne) {
    // The subtraction alone rounds to exactly 1, which is the wrong end of an open path.
    for (const int mode : {int(kWrapDefault), int(kWrapLoop)}) {
        const float wrapped = WrapValue(-1e-9f, mode);
        EXPECT_LT(wrapped, 1.f) << "mode " << mode;
        EXPECT_GT(wrapped, 0.999f) << "mode " << mode;
    }
}

// The answers given in line for the usual values are those of the whole rule, to the bit.
TEST(WrapValue, AnswersInLineAsTheWholeRule) {
    std::vector<float> values{0.f, -0.f, 1.f, 2.f, -1.f, 1e-30f, -1e-30f, std::nextafter(1.f, 0.f), std::nextafter(1.f, 2.f),
                              std::nextafter(2.f, 0.f), 1e30f, -1e30f, INFINITY, -INFINITY, std::nanf("")};
    for (int i = -30000; i <= 30000; ++i) values.push_back(static_cast<float>(i) / 10007.f);
    for (const int mode : {int(kWrapDefault), int(kWrapOnce), int(kWrapLoop), int(kWrapPingPong), int(kWrapClampForever), 3}) {
        for (const float v : values) {
            const float inLine = WrapValue(v, mode), whole = WrapValueRest(v, mode);
            ASSERT_EQ(std::memcmp(&inLine, &whole, sizeof inLine), 0) << "mode " << mode << ", v " << v;
        }
    }
}
