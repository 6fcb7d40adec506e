#include "server/rules/JobTable.hpp"

#include "base/assets/AssetFile.hpp"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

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
    using nlohmann::json;
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "jobs: not a JSON object";
        return false;
    }
    JobTable table;
    try {
        std::set<int> codes;
        for (const auto& j : doc.at("jobs")) {
            Job job;
            job.code = j.at("code").get<int>();
            job.name = j.at("name").get<std::string>();
            job.asset = j.value("asset", job.name);
            job.dealt = j.value("dealt", true);
            if (j.contains("skill")) {
                const auto& s = j.at("skill");
                bool ok = false;
                const std::string kind = s.at("kind").get<std::string>();
                job.skill = SkillKindFromName(kind, ok);
                if (!ok) {
                    error = "jobs: job " + std::to_string(job.code) + " has unknown skill kind \"" + kind + "\"";
                    return false;
                }
                job.skillCode = s.value("code", 0);
                job.skillName = s.value("name", std::string());
                job.skillText = s.value("text", std::string());
            }
            if (job.code < 0 || job.code != static_cast<int>(table.jobs_.size())) {
                error = "jobs: job codes must run 0, 1, 2, ... in order; found " + std::to_string(job.code);
                return false;
            }
            table.jobs_.push_back(std::move(job));
        }
    } catch (const json::exception& e) {
        error = std::string("jobs: ") + e.what();
        return false;
    }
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
    static const JobTable table = base::LoadShippedAsset<JobTable>("tables/jobs.json");
    return table;
}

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
