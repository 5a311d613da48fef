// Checks of the season pass ladder for `railshot --validate`.
#include "pass/PaidPassData.h"
#include "platform/scene/ContentCheck.h"
#include "platform/storage/DataAssets.h"

RAILSHOT_PROJECT_CHECK(SeasonPassLadder, buildList, report) {
    (void)buildList;
    std::string err;
    auto data = platform::DataAssets::Read<PaidPassData>("PaidPassData", &err);
    const std::string file = platform::DataAssets::Path("PaidPassData");
    // Without data there is nothing to validate, so the read error is reported alone; with data,
    // every string Validate returns becomes a separate problem against the file.
    if (!data) {
        report.ProblemIn(file, err);
        return;
    }
    for (const std::string& p : data->Validate()) report.ProblemIn(file, p);
}
