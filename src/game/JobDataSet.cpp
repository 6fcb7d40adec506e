/*
 * Reads the job catalogue from JSON and hands out jobs by position. The list order is the job
 * code, so inserting or removing an entry renumbers those after it.
 */
#include "game/JobDataSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

const JobData* JobDataSet::Find(int jobCode) const {
    // With five entries, codes 0 to 4 find a job; 5 and -1 give nullptr.
    if (jobCode < 0 || static_cast<std::size_t>(jobCode) >= datas.size()) return nullptr;
    return &datas[static_cast<std::size_t>(jobCode)];
}

bool JobDataSet::Parse(const std::string& text, JobDataSet& out, std::string& error) {
    DataTableReader reader("job data", text);
    JobDataSet set;
    reader.Each(reader.root(), "datas", [&](const DataTableReader::Entry& e) {
        set.datas.push_back({reader.Text(e, "name"), reader.Sprite(e, "originalCharacterImage"),
                             reader.Text(e, "skeletonData"), reader.Sprites(e, "thumbImage"),
                             reader.Sprites(e, "skillNameImage")});
    });
    if (!reader.Finish(error)) return false;
    out = std::move(set);
    return true;
}

}  // namespace yut
