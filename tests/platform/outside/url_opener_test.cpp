// The URL opener hands only http and https addresses to the desktop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/outside/UrlOpener.h"
#include "support/OutsideTest.h"

namespace {

TEST(UrlOpener, OnlyWebAddressesReachTheDesktopTheRestIsLoggedAndIgnored) {
    test::TestWorld w;
    test::FreshServices fresh;
    std::vector<std::string> opened;
    platform::UrlOpener::Install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(platform::UrlOpener::OpenURL("https://railshot.example/privacy"));
    EXPECT_TRUE(platform::UrlOpener::OpenURL("http://railshot.example/terms"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end",
                            "mailto:a@b.c", "https://a b", ""})
        EXPECT_FALSE(platform::UrlOpener::OpenURL(bad)) << bad;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://railshot.example/privacy",
                                                "http://railshot.example/terms"}));
    EXPECT_TRUE(w.Logged("refused 'javascript:alert(1)'"));

    // A desktop that cannot open it: false, with a line.
    platform::UrlOpener::Install([](const std::string&) { return false; });
    EXPECT_FALSE(platform::UrlOpener::OpenURL("https://railshot.example/privacy"));
    // No desktop (headless): nothing opens, the address is logged.
    platform::UrlOpener::Install(nullptr);
    EXPECT_TRUE(platform::UrlOpener::OpenURL("https://railshot.example/privacy"));
    EXPECT_TRUE(w.Logged("no browser in this run"));
}

}  // namespace
