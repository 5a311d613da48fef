// The service settings of assets/config/services.json: dotted keys, overrides, ${...}
// expansion and what happens to bad input.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/storage/Assets.h"
#include "support/OutsideTest.h"

namespace {

using platform::ServiceSettings;

// Nested names are joined with dots and each value is kept as text, so 2.5 under http becomes
// "2.5" at http.timeoutSeconds and the flag becomes "true".
TEST(ServiceSettingsParse, FlattensNestedObjectsAndRefusesAnythingElse) {
    std::map<std::string, std::string> out;
    std::string err;
    ASSERT_TRUE(ServiceSettings::Parse(
        R"({"http": {"timeoutSeconds": 2.5, "retries": 3}, "consent": {"geography": "EEA", "on": true}})",
        &out, &err))
        << err;
    EXPECT_EQ(out["http.timeoutSeconds"], "2.5");
    EXPECT_EQ(out["http.retries"], "3");
    EXPECT_EQ(out["consent.geography"], "EEA");
    EXPECT_EQ(out["consent.on"], "true");

    // The error is a fragment to look for, not the whole message. A key written "a.b" is refused
    // because, once flattened, it could not be told from b inside a.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"[1, 2]", "at the top: expected an object"},
        {"{\"a\": ", "not valid JSON"},
        {R"({"a": {"b": [1]}})", "at a.b: expected an object, a text, a number or a flag"},
        {R"({"a": null})", "at a: expected an object, a text, a number or a flag"},
        {R"({"a.b": 1})", "at a.b: a key must be a non-empty name without dots"},
        {R"({"a":{"a":{"a":{"a":{"a":{"a":{"a":{"a":{"a":1}}}}}}}}})", "nested deeper than 8"},
    };
    for (const auto& b : bad) {
        err.clear();
        EXPECT_FALSE(ServiceSettings::Parse(b.text, &out, &err)) << b.text;
        EXPECT_NE(err.find(b.error), std::string::npos) << b.text << " -> " << err;
    }
}

TEST(ServiceSettings, OverridesWinAndTextsExpandTheContentFolderAndPlainSettings) {
    test::TestWorld w;
    test::FreshServices fresh;
    // The shipped file: the remote document sits in the content folder.
    const std::string url = ServiceSettings::GetString("remoteConfig.url");
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_NE(url.find("/config/remote.json"), std::string::npos);
    EXPECT_EQ(url.find("${"), std::string::npos);

    ServiceSettings::Override("consent.geography", "US-Texas");
    EXPECT_EQ(ServiceSettings::GetString("consent.geography"), "US-Texas");
    // The text of geolocation.url refers to consent.geography, so overriding that one setting
    // changes the file name inside the other.
    EXPECT_NE(ServiceSettings::GetString("geolocation.url").find("/geolocation/US-Texas.json"),
              std::string::npos);

    // A setting named inside a path must be a plain word.
    ServiceSettings::Override("consent.geography", "../../etc/passwd");
    EXPECT_EQ(ServiceSettings::GetString("geolocation.url", "none"), "none");
    EXPECT_TRUE(w.Logged("is not a plain word"));
    // A setting that names itself would expand without end. Like the unknown name and the unclosed
    // brace below, it yields the fallback, not a half-expanded text.
    ServiceSettings::Override("x.self", "a${x.self}");
    EXPECT_EQ(ServiceSettings::GetString("x.self", "none"), "none");
    ServiceSettings::Override("x.unknown", "${no.such}");
    EXPECT_EQ(ServiceSettings::GetString("x.unknown", "none"), "none");
    ServiceSettings::Override("x.open", "${assets");
    EXPECT_EQ(ServiceSettings::GetString("x.open", "none"), "none");
}

TEST(ServiceSettings, NumbersAndFlagsFallBackOnBadTextAndAMissingFileLeavesTheFallbacks) {
    test::TestWorld w;
    test::FreshServices fresh;
    // The fallback is 0, so 3.0 must have come from the settings file.
    EXPECT_DOUBLE_EQ(ServiceSettings::GetNumber("http.connectTimeoutSeconds", 0), 3.0);
    ServiceSettings::Override("http.connectTimeoutSeconds", "soon");
    // A bad override leads to the caller's 7, not back to the 3.0 in the file.
    EXPECT_DOUBLE_EQ(ServiceSettings::GetNumber("http.connectTimeoutSeconds", 7), 7.0);
    ServiceSettings::Override("consent.updateError", "maybe");
    EXPECT_TRUE(ServiceSettings::GetBool("consent.updateError", true));
    ServiceSettings::Override("consent.updateError", "ON");
    // The fallback is false here and was true for "maybe", so each result shows which of the two,
    // text or fallback, was used.
    EXPECT_TRUE(ServiceSettings::GetBool("consent.updateError", false));
    EXPECT_TRUE(w.Logged("expected a number, got 'soon'"));

    const std::string dir = test::ScratchDir("settings-none");
    // The content root is shared by the whole process, so it is kept here and put back at the end;
    // otherwise later tests would look for their files in the scratch folder.
    const std::string root = platform::Assets::Root();
    platform::Assets::SetRoot(dir);
    // Makes the next read load the file again, now from the new root, where there is none yet.
    ServiceSettings::Reset();
    EXPECT_EQ(ServiceSettings::GetString("remoteConfig.url", "fallback"), "fallback");
    std::filesystem::create_directories(dir + "/config");
    std::ofstream(dir + "/config/services.json") << "{ broken";
    ServiceSettings::Reset();
    EXPECT_EQ(ServiceSettings::GetString("remoteConfig.url", "fallback"), "fallback");
    EXPECT_TRUE(w.Logged("services.json: not valid JSON"));
    platform::Assets::SetRoot(root);
}

TEST(DeviceLanguage, ComesFromTheSettingElseLang) {
    test::TestWorld w;
    test::FreshServices fresh;
    using L = platform::SystemLanguage;
    // A language is given by its English name or by a locale code, whose region (after _ or -) and
    // encoding (after the dot) do not matter. Codes that are not known give Unknown.
    struct Case {
        const char* text;
        L language;
    } cases[] = {{"cs_CZ.UTF-8", L::Czech}, {"pt_BR", L::Portuguese},     {"vi", L::Vietnamese},
                 {"German", L::German},     {"ja_JP.eucJP", L::Japanese}, {"ru-RU", L::Russian},
                 {"C", L::Unknown},         {"POSIX", L::Unknown},        {"", L::Unknown},
                 {"xx_YY", L::Unknown}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::Device::ParseLanguage(c.text), c.language) << c.text;

    const char* saved = std::getenv("LANG");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards saved is only
    // tested for null, to tell an unset LANG from an empty one when it is restored.
    const std::string keep = saved ? saved : "";
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ServiceSettings::Override("device.language", "");
    EXPECT_EQ(platform::Device::Language(), L::French);
    // LANG still says French at this point, so Polish shows that the setting comes first.
    ServiceSettings::Override("device.language", "Polish");
    EXPECT_EQ(platform::Device::Language(), L::Polish);
    if (saved)
        ::setenv("LANG", keep.c_str(), 1);
    else
        ::unsetenv("LANG");
}

}  // namespace
