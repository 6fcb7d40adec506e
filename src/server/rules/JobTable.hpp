#pragma once
// The job table (assets/tables/jobs.json): every job's code, name, art asset name and skill.
// Entry FROG_JOB_CODE (wire/GameEnums.hpp) is the frog look and is never dealt.
#include <string>
#include <vector>

namespace yut::server {

enum class SkillKind {
    None,
    FrogCurse,  // curse the most advanced opposing unit: it moves one station per result
    Blink,      // on stopping at corner 10 or 15, teleport the group to the centre
    Summon,     // on stopping at a corner or the centre, bring a unit from home to this station
    Rally,      // on catching, one more extra throw
};

struct Job {
    int code = 0;
    std::string name;
    std::string asset;
    bool dealt = true;
    SkillKind skill = SkillKind::None;
    int skillCode = 0;
    std::string skillName;
    std::string skillText;
};

class JobTable {
public:
    static bool Parse(const std::string& text, JobTable& out, std::string& error);
    static bool Load(const std::string& path, JobTable& out, std::string& error);
    // The shipped table (YUT_ASSETS_DIR/tables/jobs.json), loaded once; throws
    // std::runtime_error if the installation lacks a valid one.
    static const JobTable& Standard();

    const std::vector<Job>& Jobs() const { return jobs_; }
    const Job* Find(int code) const;
    std::vector<int> DealtCodes() const;

private:
    std::vector<Job> jobs_;
};

SkillKind SkillKindFromName(const std::string& name, bool& ok);

}  // namespace yut::server
