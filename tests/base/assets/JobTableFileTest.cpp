/*
 * Checks how the job table JSON becomes a JobTableFile: the shipped file through LoadParsed, and
 * small texts through JobTableFile::Parse. Job codes must count up from 0 in file order, so a
 * job's index in the list is also its code. Optional fields get defaults, while a missing required
 * field refuses the table with a reason that begins with "jobs: ".
 */
#include "base/assets/JobTableFile.hpp"

#include <gtest/gtest.h>

#include "base/assets/AssetFile.hpp"

namespace base {

TEST(JobTableFileTest, ReadsTheShippedTableWithTheFrogLookUndealt) {
    JobTableFile table;
    std::string error;
    ASSERT_TRUE(LoadParsed(AssetPath("tables/jobs.json"), table, error)) << error;
    ASSERT_EQ(table.jobs.size(), 5u);
    EXPECT_EQ(table.jobs[0].name, "Witch");
    // The skill is optional, so its presence is asserted before the lines below dereference it.
    ASSERT_TRUE(table.jobs[0].skill.has_value());
    EXPECT_EQ(table.jobs[0].skill->kind, "frogCurse");
    EXPECT_EQ(table.jobs[0].skill->name, "Frog Curse");
    EXPECT_FALSE(table.jobs[4].dealt);
    EXPECT_EQ(table.jobs[4].skill->code, 1016);
}

TEST(JobTableFileTest, FillsTheDefaultsOfAPlainJob) {
    JobTableFile table;
    std::string error;
    ASSERT_TRUE(JobTableFile::Parse(R"({"jobs": [{"code": 0, "name": "Witch"}]})", table, error)) << error;
    ASSERT_EQ(table.jobs.size(), 1u);
    // With no asset given, the job's name is used for it.
    EXPECT_EQ(table.jobs[0].asset, "Witch");
    EXPECT_TRUE(table.jobs[0].dealt);
    EXPECT_FALSE(table.jobs[0].skill.has_value());
}

TEST(JobTableFileTest, RefusesAFileOfTheWrongShapeWithAReason) {
    // In the out-of-order case the only job has code 1 at index 0, where 0 is expected, so even a
    // single entry can break the order rule.
    struct Case {
        const char* name;
        const char* json;
        const char* error;
    } cases[] = {
        {"not JSON", "jobs", "jobs: not a JSON object"},
        {"codes out of order", R"({"jobs": [{"code": 1, "name": "x"}]})",
         "jobs: job codes must run 0, 1, 2, ... in order; found 1"},
        {"no name", R"({"jobs": [{"code": 0}]})", "name"},
        {"a skill without a kind", R"({"jobs": [{"code": 0, "name": "x", "skill": {"code": 3}}]})", "kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobTableFile table;
        std::string error;
        EXPECT_FALSE(JobTableFile::Parse(c.json, table, error));
        EXPECT_EQ(error.rfind("jobs: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace base
