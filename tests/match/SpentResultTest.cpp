// Which banked result a move used up, from the places it stepped.
#include "match/SpentResult.hpp"

#include <gtest/gtest.h>

#include "wire/GameEnums.hpp"

namespace yut {
namespace {

constexpr int BackDo = -1, Do = 1, Gae = 2, Geol = 3, Yut = 4, Mo = 5;
constexpr int Exit = EXIT_POSITION;

TEST(SpentResultTest, TheMovesStepsTellTheResultOfFewestStepsThatReachesItsStop) {
    struct Case {
        const char* name;
        std::vector<int> banked;
        std::vector<int32_t> path;
        bool frog;
        std::optional<int> spent;
    };
    // Bank order must not decide the answer. With Mo, Gae and Do banked and the two-step path {40,
    // Exit}, Do (1) falls short, while Gae (2) and Mo (5) both leave, so Gae is spent though Mo
    // comes first. A lone Exit is one step, which Geol (3) and Yut (4) both cover, so the smaller
    // is taken.
    const Case cases[] = {
        {"steps match one result", {Yut, Geol}, {1, 2, 3}, false, Geol},
        {"the other one", {Yut, Geol}, {1, 2, 3, 4}, false, Yut},
        {"a shortcut steps as many places", {Mo}, {20, 21, 22, 23, 24}, false, Mo},
        {"one place on is a do before a back-do", {BackDo, Do}, {2}, false, Do},
        {"one place back with no do is the back-do", {BackDo, Geol}, {1}, false, BackDo},
        {"leaving with steps to spare spends the smallest that leaves", {Mo, Gae, Do}, {40, Exit}, false, Gae},
        {"leaving from the start corner: any result", {Geol, Yut}, {Exit}, false, Geol},
        {"a frog steps one place whatever it threw", {Mo, Gae}, {7}, true, Gae},
        {"a frog with only a back-do", {BackDo}, {3}, true, BackDo},
        {"no result fits", {Gae}, {1, 2, 3}, false, std::nullopt},
        {"nothing banked", {}, {1}, false, std::nullopt},
        {"no path", {Do}, {}, false, std::nullopt},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const Case& c : cases) EXPECT_EQ(SpentResult(c.banked, c.path, c.frog), c.spent) << c.name;
}

}  // namespace
}  // namespace yut
