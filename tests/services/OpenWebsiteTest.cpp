// The website button hands the desktop only plain web addresses, exactly as set, as one
// argument; anything else is refused with one log line saying why. Nothing is started here:
// the run's opener records instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "services/OpenWebsite.h"

namespace {

struct OpenWebsiteTest : ::testing::Test {
    void SetUp() override {
        engine::setLogSink([this](std::string_view l) { log.emplace_back(l); });
        engine::setUrlOpener([this](const std::string& url) { opened.push_back(url); });
        scene.begin([this](engine::Scene& s) {
            site = &s.createObject("Website Button").addComponent<OpenWebsite>();
        });
    }
    std::vector<std::string> log, opened;
    engine::Scene scene{"PP_MainMenu"};
    OpenWebsite* site = nullptr;
};

TEST_F(OpenWebsiteTest, OnlyPlainWebAddressesReachTheOpener) {
    const struct {
        const char* url;
        const char* why;  // "" when it opens
    } cases[] = {
        {"https://puddlepanic.example.org/", ""},
        {"http://a", ""},
        {"HTTPS://Example.COM:8443/p?q=1&r=%20#top", ""},
        {"https://[2001:db8::1]/", ""},
        {"javascript:alert(1)", "not an http or https address"},
        {"file:///etc/passwd", "not an http or https address"},
        {"-x http://a", "a space in the address"},
        {"--help", "not an http or https address"},
        {"http://", "no host"},
        {"https:///etc/passwd", "no host"},
        {"http:example.com", "no // after the scheme"},
        {"http://a b.com/", "a space in the address"},
        {"http://a.com/\nrm", "a control character in the address"},
        {"http://a.com/\x7f", "a control character in the address"},
        {"http://user@evil.example/", "a user name before the host"},
        {"http://-rf.example/", "a malformed host"},
        {"http://a.com:80x/", "a port that is not a number"},
        {"http://a.com:/", "an empty port"},
        {"http://a;b.com/", "a character not allowed in a host"},
        {"", "no address set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        log.clear();
        opened.clear();
        site->url = c.url;
        site->LoadWebsite();
        EXPECT_EQ(OpenWebsite::whyRefused(c.url), c.why);
        if (*c.why == '\0') {
            EXPECT_EQ(opened, std::vector<std::string>{c.url}) << "exactly as set, one argument";
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(log, std::vector<std::string>{std::string("Website not opened: ") + c.why});
        }
    }
}

// Without an opener of its own (a headless run) the address is only written to the log.
TEST_F(OpenWebsiteTest, HeadlessRunsOnlyLogTheAddress) {
    engine::setUrlOpener(nullptr);
    site->url = "https://puddlepanic.example.org/credits";
    site->LoadWebsite();
    EXPECT_EQ(log, std::vector<std::string>{"would open https://puddlepanic.example.org/credits"});
}

// The system opener itself never lets an address pass as one of xdg-open's options.
TEST_F(OpenWebsiteTest, TheSystemOpenerRefusesOptionsAndEmptiness) {
    for (const char* url : {"", "-x", "--manual"}) {
        log.clear();
        EXPECT_FALSE(engine::spawnSystemOpener(url)) << url;
        EXPECT_EQ(log.size(), 1u) << url;
    }
}

}  // namespace
