#pragma once
// The job skills, assets/tables/job_skills.json: one entry per skill with its icon, its job (by
// job code), its effect and its name and description as authored. The module holds the table for
// the screens; the skill banner itself draws from the job catalogue (JobDataSet).
#include <string>
#include <vector>

namespace yut {

struct JobSkillData {
    int code = 0;           // the skill's code (tables/jobs.json names the same code per job)
    std::string skillIcon;  // sprite path
    int job = 0;            // the job's code: its entry in JobDataSet::datas
    std::string particle;   // the effect template's path; "" for none
    std::string skillName;
    std::string description;
};

struct JobSkillDataSet {
    std::vector<JobSkillData> datas;

    static bool Parse(const std::string& text, JobSkillDataSet& out, std::string& error);
};

}  // namespace yut
