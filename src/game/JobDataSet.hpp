#pragma once
// The job catalogue of the client, assets/tables/job_data.json: each job's art, indexed by job
// code (the `jobCode` of a unit; the same codes as tables/jobs.json, whose entry i is job i).
//
//   const JobData* job = DataManager::Instance()->jobDataSet->Find(unit.jobCode);
//   if (job == nullptr) ...                    // a code outside the catalogue: the caller reports it
//   Show(job->thumbImage[seat]);
//
// Pictures are named by sprite asset path (relative to assets/, "" for none). Entry 4 is the frog
// a cursed unit turns into: its skeleton is the frog's for every seat, and its thumbnail 1 stands
// for a frog of any seat.
#include <string>
#include <vector>

namespace yut {

struct JobData {
    // The job's own asset name ("witch"); localization terms of the job are built from it.
    std::string name;
    // Full-size art of the job (the skill banner).
    std::string originalCharacterImage;
    // The skeleton file of the job's piece ("skeletons/piece.json").
    std::string skeletonData;
    // The job's thumbnail in each seat's colour, by game index 0-3.
    std::vector<std::string> thumbImage;
    // The job's skill name lettered as a picture, by language: "ko" 0, "en" 1, "ar" 2, "ja" 3.
    std::vector<std::string> skillNameImage;
};

struct JobDataSet {
    std::vector<JobData> datas;

    // The job of a code, or nullptr when the code is outside the catalogue.
    const JobData* Find(int jobCode) const;

    // Reads the table's JSON text; on a fault returns false with `error` naming the field.
    static bool Parse(const std::string& text, JobDataSet& out, std::string& error);
};

}  // namespace yut
