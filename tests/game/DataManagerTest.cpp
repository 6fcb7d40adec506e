// The authored data tables: the shipped ones read, agree with the job catalogue the server deals
// from, and name only files that exist; malformed tables are refused with the field at fault.
#include "game/DataManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/assets/AssetPath.hpp"
#include "base/assets/JobTableFile.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace yut {
namespace {

// Checks the data tables from two sides: the shipped files are loaded and compared with the job
// catalogue and the files on disk, while short JSON texts written in the tests pin down lookups
// and error messages. Shipped only records a failed load and still returns the null pointer, so
// tests assert the tables they need before reading them. ShippedTables loads its whole set as it
// is constructed, and ParseError turns a refused text into its message. The last tests cover a
// missing file and the scene's instance.
template <class Table>
std::shared_ptr<const Table> Shipped(const char* path) {
    auto table = DataManager::LoadTable<Table>(path);
    EXPECT_NE(table, nullptr) << path;
    return table;
}

// Each member loads in its own initializer, so a test that declares one reads the files afresh and
// shares nothing with other tests. A table that fails to load does not stop the others.
struct ShippedTables {
    std::shared_ptr<const JobDataSet> jobs = Shipped<JobDataSet>("tables/job_data.json");
    std::shared_ptr<const JobSkillDataSet> skills = Shipped<JobSkillDataSet>("tables/job_skills.json");
    std::shared_ptr<const CollectionSet> collections = Shipped<CollectionSet>("tables/collections.json");
    std::shared_ptr<const NametagSet> nametags = Shipped<NametagSet>("tables/nametags.json");
    std::shared_ptr<const FrameSet> frames = Shipped<FrameSet>("tables/frames.json");
    std::shared_ptr<const TierDataSet> tiers = Shipped<TierDataSet>("tables/tiers.json");
    // Held by value and loaded by another route than the tables above; the tests use it as the
    // reference that the art and skill tables must match.
    base::JobTableFile catalogue = base::LoadShippedAsset<base::JobTableFile>("tables/jobs.json");
};

TEST(DataManagerTest, TheShippedJobArtFollowsTheJobCatalogue) {
    ShippedTables t;
    ASSERT_TRUE(t.jobs && t.skills);
    // Together with the lookup of every catalogue code below, the equal count leaves no room for
    // art entries that belong to no job.
    ASSERT_EQ(t.jobs->datas.size(), t.catalogue.jobs.size()) << "one entry of art per job code";
    for (const auto& job : t.catalogue.jobs) {
        SCOPED_TRACE(job.asset);
        const JobData* art = t.jobs->Find(job.code);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->name, job.asset);
        EXPECT_EQ(art->thumbImage.size(), 4u) << "one thumbnail per seat";
        // A job can lack a skill in two ways, by having no skill entry or by having one of kind
        // "none"; both must come with no name pictures.
        const bool hasSkill = job.skill && job.skill->kind != "none";
        EXPECT_EQ(art->skillNameImage.size(), hasSkill ? 4u : 0u) << "one name picture per language";
    }
    EXPECT_EQ(t.jobs->Find(-1), nullptr);
    // Codes run from 0, so with N entries N is the first code past the end, and -1 the last one
    // before the start.
    EXPECT_EQ(t.jobs->Find(static_cast<int>(t.jobs->datas.size())), nullptr);

    // Every skill entry is the skill its job has in the catalogue.
    std::size_t withSkill = 0;
    // The condition adds 1 or 0, so this counts the jobs that have a skill.
    for (const auto& job : t.catalogue.jobs) withSkill += job.skill && job.skill->kind != "none";
    EXPECT_EQ(t.skills->datas.size(), withSkill);
    for (const auto& skill : t.skills->datas) {
        SCOPED_TRACE(skill.code);
        // The sign is checked first, because a negative job cast to size_t would become a huge
        // number. The job code then serves as the position in the catalogue's list.
        ASSERT_GE(skill.job, 0);
        ASSERT_LT(static_cast<std::size_t>(skill.job), t.catalogue.jobs.size());
        const auto& job = t.catalogue.jobs[static_cast<std::size_t>(skill.job)];
        ASSERT_TRUE(job.skill.has_value());
        EXPECT_EQ(skill.code, job.skill->code);
        EXPECT_EQ(skill.skillName, job.skill->name);
        EXPECT_EQ(skill.description, job.skill->text);
    }
}

// Pieces take their skin by seat ("blue1", "red1", "blue2", "red2"), frogs theirs by team.
TEST(DataManagerTest, EveryJobsSkeletonLoadsWithTheSkinsThePiecesAsk) {
    ShippedTables t;
    ASSERT_TRUE(t.jobs);
    // The frog is taken by position and its name confirmed at once, so a reordered table fails
    // here and not later with puzzling skin errors.
    const auto& frog = t.jobs->datas.at(4);
    EXPECT_EQ(frog.name, "frog");
    for (const auto& job : t.jobs->datas) {
        SCOPED_TRACE(job.name);
        std::shared_ptr<const engine::SkeletonData> skeleton;
        std::string error;
        ASSERT_TRUE(engine::SkeletonData::Load(base::AssetPath(job.skeletonData), skeleton, error)) << error;
        // Compares addresses, which works because the loop takes its entries by reference from the
        // same list as frog; a copy in the loop would never match.
        const bool isFrog = &job == &frog;
        const std::vector<const char*> skins = isFrog ? std::vector<const char*>{"blue", "red"}
                                                      : std::vector<const char*>{"blue1", "red1", "blue2", "red2"};
        for (const char* skin : skins) EXPECT_NE(skeleton->FindSkin(skin), nullptr) << skin;
    }
}

TEST(DataManagerTest, EveryPictureTheTablesNameExists) {
    ShippedTables t;
    ASSERT_TRUE(t.jobs && t.skills && t.collections && t.nametags && t.frames && t.tiers);
    // All paths are gathered first and checked in one loop, so a table that gains a picture field
    // needs only one more line here.
    std::vector<std::string> named;
    for (const auto& job : t.jobs->datas) {
        named.push_back(job.originalCharacterImage);
        named.insert(named.end(), job.thumbImage.begin(), job.thumbImage.end());
        named.insert(named.end(), job.skillNameImage.begin(), job.skillNameImage.end());
    }
    for (const auto& skill : t.skills->datas) named.push_back(skill.skillIcon);
    named.push_back(t.collections->collectionDefault);
    named.push_back(t.collections->collectionPatriot);
    for (const auto* range :
         {&t.collections->collections1, &t.collections->collections2, &t.collections->collections3}) {
        // An empty range would add no paths and pass the file check unnoticed.
        EXPECT_FALSE(range->empty());
        for (const auto& badge : *range) named.push_back(badge.image);
    }
    named.push_back(t.nametags->nametagDefault);
    for (const auto& tag : t.nametags->nametags) named.push_back(tag.image);
    named.push_back(t.frames->frameDefault);
    for (const auto& frame : t.frames->frames) named.push_back(frame.image);
    named.insert(named.end(), t.tiers->tierIconsEvent.begin(), t.tiers->tierIconsEvent.end());

    // Tier 1 sits in slot 0, so tiers 1 to 3 need three slots.
    EXPECT_GE(t.tiers->tierIconsEvent.size(), 3u) << "the server deals tiers 1 to 3";
    for (const auto& path : named) {
        // Checked apart from the file test, since the failure message there would show only a
        // blank path.
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::is_regular_file(base::AssetPath(path))) << path;
    }
}

TEST(DataManagerTest, LookupsTakeTheFirstEntryOfACodeAndRefuseCodesTheyDoNotHold) {
    CollectionSet collections;
    std::string error;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Read through a
    // double it would become 9007199254740992 and the lookup below would miss it.
    ASSERT_TRUE(
        CollectionSet::Parse(R"({"collections1": [{"code": 4096, "image": "a.svg"}, {"code": 4096, "image": "b.svg"},
                                                           {"code": 9007199254740993}]})",
                             collections, error))
        << error;
    ASSERT_NE(CollectionSet::Find(collections.collections1, 4096), nullptr);
    EXPECT_EQ(CollectionSet::Find(collections.collections1, 4096)->image, "a.svg");
    ASSERT_NE(CollectionSet::Find(collections.collections1, 9007199254740993), nullptr) << "64-bit codes stay exact";
    EXPECT_EQ(CollectionSet::Find(collections.collections1, 9007199254740993)->image, "") << "no picture";
    // The text has no collections2 at all: a list left out is accepted and stays empty.
    EXPECT_EQ(CollectionSet::Find(collections.collections2, 4096), nullptr);

    TierDataSet tiers;
    ASSERT_TRUE(TierDataSet::Parse(R"({"tierIconsEvent": ["t1.svg", null, "t3.svg"]})", tiers, error)) << error;
    // Tiers count from 1, so 0 is refused, 1 reads slot 0, and 4 is past the three slots. The null
    // in the middle keeps its slot as an empty string, which callers must tell apart from the null
    // pointer of an unknown tier.
    EXPECT_EQ(tiers.IconOf(0), nullptr);
    ASSERT_NE(tiers.IconOf(1), nullptr);
    EXPECT_EQ(*tiers.IconOf(1), "t1.svg");
    EXPECT_EQ(*tiers.IconOf(2), "") << "a slot without an icon";
    EXPECT_EQ(tiers.IconOf(4), nullptr);

    FrameSet frames;
    ASSERT_TRUE(
        FrameSet::Parse(R"({"frames": [{"code": 2, "image": "f.svg"}], "frameDefault": "d.svg"})", frames, error));
    EXPECT_EQ(frames.Find(2)->image, "f.svg");
    // An unknown code gives null even though the table has a frameDefault; falling back to it is
    // left to the caller.
    EXPECT_EQ(frames.Find(3), nullptr);
}

template <class Table>
std::string ParseError(const std::string& text) {
    // The table is thrown away; only the message matters. A text that parses after all fails the
    // expectation here and is printed with it.
    Table table;
    std::string error;
    EXPECT_FALSE(Table::Parse(text, table, error)) << text;
    return error;
}

TEST(DataManagerTest, AMalformedTableIsRefusedNamingTheFieldAndTheValue) {
    // The message is produced while the array is being built, so every parse has run before the
    // first comparison.
    struct Case {
        const char* name;
        std::string error;
        const char* expected;
    };
    // Indexes in the messages count from 0: in collections2 the first entry is good, so the fault
    // is reported at [1]. 4294967296 is 2^32, one past what 32 bits hold. 18446744073709551615 is
    // 2^64 - 1, too large for a signed 64-bit code.
    const Case cases[] = {
        {"not JSON", ParseError<FrameSet>("{frames"), "frames: not JSON"},
        {"not an object", ParseError<TierDataSet>("[1, 2]"), "tiers: not a JSON object"},
        {"a code as text", ParseError<CollectionSet>(R"({"collections2": [{"code": 1}, {"code": "x"}]})"),
         "collections: collections2[1].code: expected whole number, got \"x\""},
        {"a frame code past 32 bits", ParseError<FrameSet>(R"({"frames": [{"code": 4294967296}]})"),
         "frames: frames[0].code: 4294967296 is out of range"},
        {"a badge code past 64 bits",
         ParseError<CollectionSet>(R"({"collections1": [{"code": 18446744073709551615}]})"),
         "collections: collections1[0].code: expected whole number"},
        {"a missing code", ParseError<NametagSet>(R"({"nametags": [{"image": "n.svg"}]})"),
         "nametags: nametags[0].code: missing"},
        {"a sprite as a number",
         ParseError<JobDataSet>(R"({"datas": [{"name": "witch", "thumbImage": ["a.svg", 3]}]})"),
         "job data: datas[0].thumbImage[1]: expected text, got 3"},
        {"a list as an object", ParseError<JobSkillDataSet>(R"({"datas": {"code": 1}})"),
         "job skills: datas: expected a list"},
        {"an entry that is no object", ParseError<FrameSet>(R"({"frames": [7]})"),
         "frames: frames[0]: expected an object of Frame fields, got 7"},
    };
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the table, field and fault must agree, while any detail after them is free to change.
    for (const Case& c : cases) EXPECT_EQ(c.error.rfind(c.expected, 0), 0u) << c.name << ": " << c.error;
}

TEST(DataManagerTest, LoadingAMissingTableLogsItsPathAndGivesNone) {
    // The capture must exist before the load, or the error would be logged with nothing there to
    // record it.
    engine::LogCapture log;
    EXPECT_EQ(DataManager::LoadTable<FrameSet>("tables/no_such_table.json"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no_such_table.json"));
}

TEST(DataManagerTest, TheSceneObjectIsTheInstanceThatHoldsTheTables) {
    engine::Runtime runtime;
    auto* manager = runtime.CreateObject("DataManager").AddComponent<DataManager>();
    // The table is set before the first step, and the checks after it read it back through
    // Instance(), as other code would.
    manager->tierDataSet = Shipped<TierDataSet>("tables/tiers.json");
    runtime.Step(0.02);
    ASSERT_EQ(DataManager::Instance(), manager);
    ASSERT_NE(DataManager::Instance()->tierDataSet, nullptr);
    EXPECT_NE(DataManager::Instance()->tierDataSet->IconOf(1), nullptr);
}

}  // namespace
}  // namespace yut
