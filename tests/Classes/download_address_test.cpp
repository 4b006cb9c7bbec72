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
        {"example.test/a.vyr", false},
        {"a.vyr", false},
        {"http://example.test/a\tb.vyr", false},
        {"http://example.test/a\x7F.vyr", false},
        {std::string("http://example.test/a.vyr") + '\0' + ".vyr", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsModelAddress(c.text), c.accepted) << c.text;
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
