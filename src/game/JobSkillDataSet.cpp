/*
 * Describes the skill table's JSON fields to the table reader, which Parse runs over the text to
 * fill a JobSkillDataSet.
 */
#include "game/JobSkillDataSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::JobSkillData);
template <>
void engine::DescribeFields<yut::JobSkillData>(engine::FieldList<yut::JobSkillData>& fields) {
    // Required() takes no name and applies to the field added just before it, so the two lines
    // must stay together.
    YUT_SCENE_ADD_FIELD(yut::JobSkillData, code)
    fields.Required();
    yut::AddPicture(fields, "skillIcon", &yut::JobSkillData::skillIcon);
    // Read as a plain number; it is not checked against the job catalogue here.
    YUT_SCENE_ADD_FIELD(yut::JobSkillData, job)
    YUT_SCENE_ADD_FIELD(yut::JobSkillData, particle)
    YUT_SCENE_ADD_FIELD(yut::JobSkillData, skillName)
    YUT_SCENE_ADD_FIELD(yut::JobSkillData, description)
}

YUT_STRUCT_DECLARE(yut::JobSkillDataSet);
template <>
void engine::DescribeFields<yut::JobSkillDataSet>(engine::FieldList<yut::JobSkillDataSet>& fields) {
    YUT_SCENE_ADD_FIELD(yut::JobSkillDataSet, datas)
}

namespace yut {

bool JobSkillDataSet::Parse(const std::string& text, JobSkillDataSet& out, std::string& error) {
    return engine::Table::ReadText(text, "job skills", out, error);
}

}  // namespace yut
