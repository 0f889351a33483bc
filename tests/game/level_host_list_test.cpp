// Which level-host base URLs the game accepts from "ser.dat" and "db/servers".

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/AppData.h"
#include "game/loading/LevelHostList.h"

namespace {
using Client::LevelHostList;
using Strings = std::vector<std::string>;

// HTTPS is accepted for any well-formed host, plain HTTP just for localhost, 127.x.x.x and [::1].
// An accepted URL comes back with its scheme in lower case, its host and path as written, and a
// slash at the end, so that a path can be appended directly.
TEST(LevelHostList, BaseUrlTable) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"https://levels.example.org/", "https://levels.example.org/"},
        {"https://levels.example.org", "https://levels.example.org/"},
        {"HTTPS://Levels.Example.org/api/v2", "https://Levels.Example.org/api/v2/"},
        {"https://levels.example.org:8443/base/", "https://levels.example.org:8443/base/"},
        {"https://203.0.113.5/", "https://203.0.113.5/"},
        {"https://[2001:db8::1]:443/", "https://[2001:db8::1]:443/"},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000/"},
        {"http://127.1.2.3/x/", "http://127.1.2.3/x/"},
        {"http://localhost:9/", "http://localhost:9/"},
        {"http://LOCALHOST/", "http://LOCALHOST/"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        // Plain HTTP to anything but the loopback interface.
        {"http://levels.example.org/", std::nullopt},
        {"http://10.0.0.1/", std::nullopt},
        {"http://128.0.0.1/", std::nullopt},
        {"http://127.0.0.1.evil.example/", std::nullopt},
        {"http://localhost.evil.example/", std::nullopt},
        {"http://127.0.0.256/", std::nullopt},
        {"http://[::2]/", std::nullopt},
        // Other schemes and shapes.
        {"ftp://levels.example.org/", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"levels.example.org/", std::nullopt},
        {"//levels.example.org/", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://user:pw@levels.example.org/", std::nullopt},
        {"https://127.0.0.1@evil.example/", std::nullopt},
        {"https://levels.example.org/?q=1", std::nullopt},
        {"https://levels.example.org/#top", std::nullopt},
        {"https://levels .example.org/", std::nullopt},
        {" https://levels.example.org/", std::nullopt},
        {"https://levels.example.org/\n", std::nullopt},
        {"https://levels..example.org/", std::nullopt},
        {"https://levels.example.org:0/", std::nullopt},
        {"https://levels.example.org:65536/", std::nullopt},
        {"https://levels.example.org:/", std::nullopt},
        {"https://levels.example.org:80a/", std::nullopt},
        {"https://[2001:db8::1/", std::nullopt},
        // Hex digits and colons that are no IPv6 address: the transport could not use them.
        {"https://[2001d8b:::1]:443/", std::nullopt},
        {"https://[1:2:3:4:5:6:7:8:9]/", std::nullopt},
        {"http://[::1.2.3]/", std::nullopt},
        {"https://levels.example.org\\@evil/", std::nullopt},
        {"", std::nullopt},
    };
    // An expected nullopt means refused; comparing the optionals covers both the verdict and the
    // normalized text.
    for (const auto& [url, expected] : cases) EXPECT_EQ(LevelHostList::NormalizeBaseUrl(url), expected) << url;
}

TEST(LevelHostList, AnswersAndFiles) {
    using R = std::optional<Strings>;
    // The text must be a JSON array. Entries that are no string or no acceptable URL are dropped
    // one by one, and if none remain the result is nullopt, not an empty list. In the second row
    // five entries shrink to one, since a URL inside an object is not looked for.
    const std::vector<std::pair<const char*, R>> cases = {
        {R"(["https://a.example/","http://127.0.0.1:8000"])", Strings{"https://a.example/", "http://127.0.0.1:8000/"}},
        {R"(["http://evil.example/", 5, null, {"u":"https://b.example/"}, "https://c.example"])",
         Strings{"https://c.example/"}},
        {"[]", std::nullopt},
        {R"(["http://evil.example/"])", std::nullopt},
        {R"({"serversU":["https://a.example/"]})", std::nullopt},
        {R"("https://a.example/")", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
        {"", std::nullopt},
        {R"(["https://a.example/")", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(LevelHostList::Parse(text), expected) << text;
        // AppData's reader must give the same answer as Parse, so a list is judged alike whichever
        // of the two reads it.
        EXPECT_EQ(Client::AppData::ReadHostList(text), expected) << text;
    }
}

TEST(LevelHostList, AtMostEightAreKept) {
    Strings many;
    // Twelve acceptable hosts, h0 to h11, more than the eight that are kept.
    for (int i = 0; i < 12; ++i) many.push_back("https://h" + std::to_string(i) + ".example/");
    // The refused entry goes into second place, inside the first eight. If it used up a place, the
    // last host kept would be h6 and not h7.
    many.insert(many.begin() + 1, "http://refused.example/");
    auto hosts = LevelHostList::Parse(LevelHostList::ToText(many));
    // The checks on the list and its size stop the test early, because the lines below dereference
    // the result and read its second entry.
    ASSERT_TRUE(hosts);
    ASSERT_EQ(hosts->size(), LevelHostList::MaxHosts);
    EXPECT_EQ(hosts->front(), "https://h0.example/");
    EXPECT_EQ((*hosts)[1], "https://h1.example/") << "a refused entry takes no place";
    EXPECT_EQ(hosts->back(), "https://h7.example/");
    // The saved file reads back as the same list.
    EXPECT_EQ(LevelHostList::Parse(LevelHostList::ToText(*hosts)), hosts);
}

}  // namespace
