/*
 * Turns job-table JSON into a JobTableFile whose vector positions equal the job codes. Each job is
 * read, checked against the number of jobs already stored, then appended to a local table. That
 * table replaces `out` only when the whole document passed, so a failure partway leaves the
 * caller's table alone.
 */
#include "base/assets/JobTableFile.hpp"

#include <nlohmann/json.hpp>

namespace base {

bool JobTableFile::Parse(const std::string& text, JobTableFile& out, std::string& error) {
    using nlohmann::json;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "jobs: not a JSON object";
        return false;
    }
    JobTableFile table;
    try {
        for (const auto& j : doc.at("jobs")) {
            Job job;
            job.code = j.at("code").get<int>();
            job.name = j.at("name").get<std::string>();
            // The name has to be read before this line, since it is the fallback. Defaults here
            // cover absent keys only; a value of the wrong type still throws.
            job.asset = j.value("asset", job.name);
            job.dealt = j.value("dealt", true);
            if (j.contains("skill")) {
                const auto& s = j.at("skill");
                job.skill = Skill{s.at("kind").get<std::string>(), s.value("code", 0), s.value("name", std::string()),
                                  s.value("text", std::string())};
            }
            // With two jobs stored the next code must be 2: a repeated 1 or a skipped-to 3 is
            // refused. This is what lets jobs[code] find a job directly.
            if (job.code < 0 || job.code != static_cast<int>(table.jobs.size())) {
                error = "jobs: job codes must run 0, 1, 2, ... in order; found " + std::to_string(job.code);
                return false;
            }
            table.jobs.push_back(std::move(job));
        }
    } catch (const json::exception& e) {
        error = std::string("jobs: ") + e.what();
        return false;
    }
    out = std::move(table);
    return true;
}

}  // namespace base
