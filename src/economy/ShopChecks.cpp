// Checks of the shops' content for `railshot --validate`.
#include "economy/GunShopData.h"
#include "platform/scene/ContentCheck.h"
#include "platform/storage/DataAssets.h"
#include "weapons/WeaponData.h"

// The gun shop's list: readable, and every gun in it is a gun of the catalog, listed once.
RAILSHOT_PROJECT_CHECK(GunShopList, buildList, report) {
    (void)buildList;
    std::string err;
    auto data = platform::DataAssets::Read<GunShopData>("GunShopData", &err);
    const std::string file = platform::DataAssets::Path("GunShopData");
    if (!data) {
        report.ProblemIn(file, err);
        return;
    }
    auto weapons = platform::DataAssets::Read<WeaponData>("WeaponData", &err);
    const int count = weapons ? static_cast<int>(weapons->weapons.size()) : 0;
    for (const std::string& p : data->Validate(count)) report.ProblemIn(file, p);
}
