/*
 * Converts the text of the job table into Job entries and answers lookups on them. Parse lets
 * base::JobTableFile read the text, then maps each skill name through SkillKindFromName. It builds
 * a local table and moves it into `out` at the very end, so a failed parse leaves `out` as it was
 * and puts the reason in `error`.
 */
#include "server/rules/JobTable.hpp"

#include "base/assets/AssetFile.hpp"
#include "base/assets/JobTableFile.hpp"

namespace yut::server {

SkillKind SkillKindFromName(const std::string& name, bool& ok) {
    ok = true;
    if (name == "none") return SkillKind::None;
    if (name == "frogCurse") return SkillKind::FrogCurse;
    if (name == "blink") return SkillKind::Blink;
    if (name == "summon") return SkillKind::Summon;
    if (name == "rally") return SkillKind::Rally;
    ok = false;
    return SkillKind::None;
}

bool JobTable::Parse(const std::string& text, JobTable& out, std::string& error) {
    base::JobTableFile file;
    if (!base::JobTableFile::Parse(text, file, error)) return false;
    JobTable table;
    for (auto& entry : file.jobs) {
        Job job;
        job.code = entry.code;
        job.name = std::move(entry.name);
        job.asset = std::move(entry.asset);
        job.dealt = entry.dealt;
        // A job without a skill entry keeps the Job defaults: SkillKind::None, skill code 0 and
        // empty texts.
        if (entry.skill) {
            bool ok = false;
            job.skill = SkillKindFromName(entry.skill->kind, ok);
            if (!ok) {
                error =
                    "jobs: job " + std::to_string(job.code) + " has unknown skill kind \"" + entry.skill->kind + "\"";
                return false;
            }
            job.skillCode = entry.skill->code;
            job.skillName = std::move(entry.skill->name);
            job.skillText = std::move(entry.skill->text);
        }
        table.jobs_.push_back(std::move(job));
    }
    // Dealing needs at least one candidate, so a table whose jobs all have `dealt` false is
    // refused.
    if (table.DealtCodes().empty()) {
        error = "jobs: no job can be dealt";
        return false;
    }
    out = std::move(table);
    return true;
}

bool JobTable::Load(const std::string& path, JobTable& out, std::string& error) {
    return base::LoadParsed(path, out, error);
}

const JobTable& JobTable::Standard() {
    // The static local is initialised on the first call, even with several threads calling; if
    // loading throws, the next call tries again.
    static const JobTable table = base::LoadShippedAsset<JobTable>("tables/jobs.json");
    return table;
}

// Uses the code as an index into jobs_, so entries must stand in code order starting at 0. A code
// outside the table gives nullptr.
const Job* JobTable::Find(int code) const {
    if (code < 0 || code >= static_cast<int>(jobs_.size())) return nullptr;
    return &jobs_[code];
}

std::vector<int> JobTable::DealtCodes() const {
    std::vector<int> codes;
    for (const auto& j : jobs_)
        if (j.dealt) codes.push_back(j.code);
    return codes;
}

}  // namespace yut::server
