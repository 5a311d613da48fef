// Checks of the outfit catalog and the outfit shop's list for `railshot --validate`.
#include "outfits/OutfitData.h"
#include "outfits/OutfitShopData.h"
#include "platform/scene/ContentCheck.h"
#include "platform/storage/DataAssets.h"

// The catalog is read first because the shop list is checked against its size. A file that cannot
// be read is reported and ends the check, while broken rules inside the catalog are reported and
// the shop list is still examined.
RAILSHOT_PROJECT_CHECK(OutfitCatalog, buildList, report) {
    (void)buildList;
    std::string err;
    auto outfits = platform::DataAssets::Read<OutfitData>("OutfitData", &err);
    const std::string file = platform::DataAssets::Path("OutfitData");
    if (!outfits) {
        report.ProblemIn(file, err);
        return;
    }
    for (const std::string& p : outfits->Validate()) report.ProblemIn(file, p);
    auto shop = platform::DataAssets::Read<OutfitShopData>("OutfitShopData", &err);
    const std::string shopFile = platform::DataAssets::Path("OutfitShopData");
    if (!shop) {
        report.ProblemIn(shopFile, err);
        return;
    }
    // Only the number of outfits is passed on, not the catalog itself.
    for (const std::string& p : shop->Validate(static_cast<int>(outfits->outfits.size())))
        report.ProblemIn(shopFile, p);
}
