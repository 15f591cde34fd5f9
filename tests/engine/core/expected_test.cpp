/*
 * Drives engine::Expected through two small helpers, one returning a number and one returning
 * nothing, that succeed or fail by their argument. A result converts to true only on success; its
 * value is then readable, otherwise its reason, and reading the side that isn't there aborts when
 * assertions are built in.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "engine/core/expected.hpp"

namespace {

using engine::Expected;
using engine::Failure;

Expected<int> Half(int value) {
    if (value % 2 != 0) {
        return Failure{std::to_string(value) + " is odd"};
    }
    return value / 2;
}

Expected<void> Check(bool ok) {
    if (!ok) {
        return Failure{"not ok"};
    }
    return {};
}

TEST(ExpectedTest, ASuccessHoldsItsValueAndAFailureItsReason) {
    const Expected<int> half = Half(8);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, 4);
    EXPECT_EQ(half.value_or(-1), 4);
    const Expected<int> odd = Half(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error(), "7 is odd");
    EXPECT_EQ(odd.value_or(-1), -1);

    // Two stars are needed below: the first takes the pointer out of the result, the second reads
    // the 3 behind it.
    const Expected<std::shared_ptr<int>> pointer = std::make_shared<int>(3);
    EXPECT_EQ(**pointer, 3) << "a success may hold a pointer";
    EXPECT_TRUE(Check(true));
    ASSERT_FALSE(Check(false));
    EXPECT_EQ(Check(false).error(), "not ok");
}

#if SIRENLINE_ASSERTS
TEST(ExpectedTest, ReadingTheWrongSideIsAProgrammingError) {
    EXPECT_EXIT(static_cast<void>(Half(7).value()), ::testing::KilledBySignal(SIGABRT), "value of a failed result");
    EXPECT_EXIT(static_cast<void>(Half(8).error()), ::testing::KilledBySignal(SIGABRT), "reason of a successful");
    EXPECT_EXIT(static_cast<void>(Check(true).error()), ::testing::KilledBySignal(SIGABRT), "reason of a successful");
}
#endif

}  // namespace
