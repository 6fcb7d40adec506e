#pragma once
// assets/tables/jobs.json as authored: every job's code (its index: codes run 0, 1, 2, ...), name,
// art asset name, whether it is dealt, and its skill. The rules engine gives the skills their
// meaning (server/rules/JobTable); the client names jobs and skills from the same table.
//
//   base::JobTableFile table;
//   std::string error;
//   if (base::LoadParsed(base::AssetPath("tables/jobs.json"), table, error)) Show(table.jobs[0].name);
#include <optional>
#include <string>
#include <vector>

namespace base {

struct JobTableFile {
    struct Skill {
        std::string kind;  // the rule it follows ("frogCurse", "blink", ...; "none" for a look)
        int code = 0;
        std::string name;
        std::string text;
    };
    struct Job {
        int code = 0;
        std::string name;
        std::string asset;  // defaults to the name
        bool dealt = true;
        std::optional<Skill> skill;
    };

    std::vector<Job> jobs;

    // Reads job-table JSON text; on failure returns false and sets `error` ("jobs: ...").
    static bool Parse(const std::string& text, JobTableFile& out, std::string& error);
};

}  // namespace base
