/*
 * Reads the job skills from JSON into a list in file order.
 */
#include "game/JobSkillDataSet.hpp"

#include "game/DataTableReader.hpp"

namespace yut {

bool JobSkillDataSet::Parse(const std::string& text, JobSkillDataSet& out, std::string& error) {
    DataTableReader reader("job skills", text);
    JobSkillDataSet set;
    reader.Each(reader.root(), "datas", [&](const DataTableReader::Entry& e) {
        // Both numbers are required, while a missing icon or text just stays empty. The values
        // must follow the field order of JobSkillData.
        set.datas.push_back({reader.Int32(e, "code"), reader.Sprite(e, "skillIcon"), reader.Int32(e, "job"),
                             reader.Text(e, "particle"), reader.Text(e, "skillName"), reader.Text(e, "description")});
    });
    if (!reader.Finish(error)) return false;
    out = std::move(set);
    return true;
}

}  // namespace yut
