/*
 * Ties the job catalogue's structs to the table reader: the two DescribeFields give the JSON
 * fields, Parse fills a JobDataSet through them, and Find then picks a job by its position.
 */
#include "game/JobDataSet.hpp"

#include "engine/resources/Table.hpp"
#include "game/TablePictures.hpp"

YUT_STRUCT_DECLARE(yut::JobData);
template <>
void engine::DescribeFields<yut::JobData>(engine::FieldList<yut::JobData>& fields) {
    YUT_SCENE_ADD_FIELD(yut::JobData, name)
    yut::AddPicture(fields, "originalCharacterImage", &yut::JobData::originalCharacterImage);
    YUT_SCENE_ADD_FIELD(yut::JobData, skeletonData)
    yut::AddPictures(fields, "thumbImage", &yut::JobData::thumbImage);
    yut::AddPictures(fields, "skillNameImage", &yut::JobData::skillNameImage);
}

YUT_STRUCT_DECLARE(yut::JobDataSet);
template <>
void engine::DescribeFields<yut::JobDataSet>(engine::FieldList<yut::JobDataSet>& fields) {
    YUT_SCENE_ADD_FIELD(yut::JobDataSet, datas)
}

namespace yut {

const JobData* JobDataSet::Find(int jobCode) const {
    // With 8 entries, code 7 finds the last one, while 8 and -1 give nullptr. The sign is tested
    // first, so the cast never sees a negative code.
    if (jobCode < 0 || static_cast<std::size_t>(jobCode) >= datas.size()) return nullptr;
    return &datas[static_cast<std::size_t>(jobCode)];
}

bool JobDataSet::Parse(const std::string& text, JobDataSet& out, std::string& error) {
    return engine::Table::ReadText(text, "job data", out, error);
}

}  // namespace yut
