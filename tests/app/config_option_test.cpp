// --config KEY=VALUE overrides a service setting for the run.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// Takes args by value because argv needs writable char pointers; they point into this copy, which
// lives until the call returns.
int Parse(std::vector<std::string> args, app::Options* o) {
    std::vector<char*> argv;
    // Fills slot 0, where argv carries the program name, so the options start at index 1.
    static std::string name = "railshot";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(ConfigOption, TakesKeyValuePairsAndRefusesAnythingElse) {
    app::Options o;
    ASSERT_EQ(Parse({"--config", "consent.geography=US-California", "--config",
                     "remoteConfig.url=http://127.0.0.1:9/r.json?a=b"},
                    &o),
              0);
    ASSERT_EQ(o.config.size(), 2u);
    EXPECT_EQ(o.config[0],
              std::make_pair(std::string("consent.geography"), std::string("US-California")));
    // Only the first '=' splits the pair, so the one in "?a=b" stays in the value.
    EXPECT_EQ(o.config[1].second, "http://127.0.0.1:9/r.json?a=b");
    app::Options bad;
    EXPECT_EQ(Parse({"--config", "geography"}, &bad), 2);
    // An '=' alone is not enough: an empty key is refused too.
    EXPECT_EQ(Parse({"--config", "=EEA"}, &bad), 2);
}

}  // namespace
