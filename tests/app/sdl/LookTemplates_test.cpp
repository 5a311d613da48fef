// Every look template builds, and draws something.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"
#include "support/TestWorld.h"

namespace {

// All the templates are put into one world that lives for the whole test, so the log check at the
// end covers every one of them.
TEST(LookTemplates, EveryTemplateBuildsWithMeshes) {
    test::TestWorld tw;
    const std::filesystem::path root = platform::Assets::Path("templates/look");
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // The name is the path below the root without its extension: sky/X.json becomes
        // look/sky/X.
        std::string name =
            "look/" + std::filesystem::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(name);
        std::string error;
        auto t = platform::TemplateAsset::Load(name, &error);
        ASSERT_TRUE(t) << error;
        platform::Object* o = tw.world.Instantiate(*t);
        ASSERT_TRUE(o);
        const auto meshes = o->GetComponentsInChildren<platform::MeshRenderer>();
        // The surroundings (sun, sky, fog) draw nothing themselves.
        if (name != "look/Environment" && name.rfind("look/sky/", 0) != 0) {
            EXPECT_FALSE(meshes.empty());
        }
        ++count;
    }
    // Without a lower bound an empty folder would pass, since the loop would check nothing.
    EXPECT_GE(count, 30);
    EXPECT_TRUE(tw.logs.empty()) << (tw.logs.empty() ? "" : tw.logs.front());
}

}  // namespace
