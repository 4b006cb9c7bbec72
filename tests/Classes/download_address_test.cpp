#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/download_address.h"

namespace {

TEST(DownloadAddressTest, AcceptsOnlyWebAddressesOfModelFiles) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://example.test/models/chair.vyr", true},
        {"https://example.test/a.kwb", true},
        {"HTTPS://example.test:8443/Bottle.VEXM", true},  // scheme and extension in any case
        {"http://user:pw@example.test/a.vyr", true},
        {"http://example.test/a.pcd", false},
        {"http://example.test/a.vyr?version=2", false},  // more after the extension
        {"http://example.test/a.vyr#top", false},
        {"http://example.test/.vyr", false},  // no name before the extension
        {"http://example.test/", false},
        {"http://u:p@host.vyr", false},  // no path: the name would come from the authority
        {"http://example.test", false},
        {"http:///a.vyr", false},  // no host
        {"http://:80/a.vyr", false},
        {"file:///sdcard/a.vyr", false},
        {"ftp://example.test/a.vyr", false},
        {"javascript:alert(1)//a.vyr", false},
        // Without a scheme, a host in front of the path makes an http address.
        {"models.example.com/chair.vexm", true},
        {"example.test/a.vyr", true},
        {"localhost:8080/models/a.KWB", true},
        {"127.0.0.1/a.vyr", true},
        {"[::1]:8080/a.vyr", true},
        {"ftp.example.test/a.vyr", true},  // a host's name says nothing of the scheme
        {"models.example.com/chair.pcd", false},
        {"models.example.com/chair.vexm?x=1", false},
        {"models.example.com/", false},
        {"models.example.com", false},
        {"chair.vexm", false},  // a file name, no host
        {"/sdcard/a.vyr", false},
        {"mailto:me@example.test/a.vyr", false},
        {"user:pw@example.test/a.vyr", false},
        {"file:/sdcard/a.vyr", false},
        {"c:/models/a.vyr", false},
        {"example.test:http/a.vyr", false},
        {"example.test:123456/a.vyr", false},
        {"[example]/a.vyr", false},
        {"exa mple.test/a.vyr", false},
        {"example.test/a://b.vyr", false},
        {"a.vyr", false},
        {"http://example.test/a\tb.vyr", false},
        {"http://example.test/a\x7F.vyr", false},
        {std::string("http://example.test/a.vyr") + '\0' + ".vyr", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsModelAddress(c.text), c.accepted) << c.text;
}

TEST(DownloadAddressTest, AnAddressWithoutASchemeIsFetchedAsHttp) {
    EXPECT_EQ(WebAddress("models.example.com/chair.vexm"), "http://models.example.com/chair.vexm");
    EXPECT_EQ(WebAddress("localhost:8080/a.vyr"), "http://localhost:8080/a.vyr");
    EXPECT_EQ(WebAddress("HTTPS://example.test/a.vyr"), "HTTPS://example.test/a.vyr");
    EXPECT_EQ(WebAddress("http://example.test/a.vyr"), "http://example.test/a.vyr");
}

TEST(DownloadAddressTest, ShownAddressLeavesOutCredentialsAndControls) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"http://example.test/a.vyr", "http://example.test/a.vyr"},
        {"https://user:pass@example.test:8443/a.vyr", "https://example.test:8443/a.vyr"},
        {"http://user@example.test/a.vyr", "http://example.test/a.vyr"},
        // Only the authority holds credentials; an "@" in the path stays.
        {"http://example.test/people/@me/a.vyr", "http://example.test/people/@me/a.vyr"},
        {"http://a@b:c@example.test?q=@", "http://example.test?q=@"},
        {"not an address @ all", "not an address @ all"},
        {"http://example.test/a\r\nb", "http://example.test/a??b"},
        {std::string("x\0y", 3), "x?y"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownAddress(c.text), c.shown) << c.text;
}

}  // namespace
