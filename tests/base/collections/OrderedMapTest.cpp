#include "base/collections/OrderedMap.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Kestrane::Common {
namespace {

// Small maps search in place and large ones through a hash index: both must behave the same, so the
// cases run on either side of the switch.
TEST(OrderedMapTest, KeepsInsertionOrderAndFirstValueOnEitherSideOfTheIndex) {
    for (int size : {3, 16, 17, 200}) {
        SCOPED_TRACE(size);
        OrderedMap<std::string, int> map;
        for (int i = size - 1; i >= 0; --i) {
            EXPECT_TRUE(map.TryAdd(std::to_string(i), i));
        }
        for (int i = 0; i < size; ++i) {
            EXPECT_FALSE(map.TryAdd(std::to_string(i), -1));
        }
        ASSERT_EQ(map.size(), static_cast<std::size_t>(size));
        int expected = size - 1;
        for (const auto& [key, value] : map) {
            EXPECT_EQ(key, std::to_string(expected));
            EXPECT_EQ(value, expected);
            --expected;
        }
        EXPECT_EQ(map.at("0"), 0);
        EXPECT_EQ(map.Find("missing"), nullptr);
        EXPECT_THROW(map.at("missing"), std::out_of_range);
    }
}

TEST(OrderedMapTest, RemoveKeepsTheOrderOfTheRestAcrossTheIndexSwitch) {
    OrderedMap<int, int> map;
    for (int i = 0; i < 18; ++i) map[i] = i * 10;
    EXPECT_TRUE(map.Remove(0));
    EXPECT_TRUE(map.Remove(5));  // now 16 entries: back to searching in place
    EXPECT_FALSE(map.Remove(5));
    EXPECT_EQ(map.size(), 16u);
    EXPECT_EQ(map.begin()->first, 1);
    EXPECT_EQ(map.at(17), 170);
    map[40] = 1;  // 17 again: indexed
    EXPECT_TRUE(map.contains(40));
    EXPECT_EQ(map.at(6), 60);
    EXPECT_FALSE(map.contains(5));
}

TEST(OrderedMapTest, EqualityComparesPairsInOrder) {
    const OrderedMap<int, int> a{{1, 10}, {2, 20}};
    const OrderedMap<int, int> b{{2, 20}, {1, 10}};
    EXPECT_EQ(a, (OrderedMap<int, int>{{1, 10}, {2, 20}}));
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace Kestrane::Common
