/*
 * Tests how picture addresses are cut out of single page lines and gathered from whole pages.
 * CutPictureAddress is checked line by line against a chosen marker. PictureAddresses is then run
 * over pages built by the workshop page builder in every layout, checking the order of the result,
 * that repeats drop out and that addresses differing only in letter case both stay.
 */
#include "pictures/PictureAddresses.h"

#include <gtest/gtest.h>

#include "WorkshopPage.h"
#include "pages/PageDocument.h"

namespace kestavel {
namespace {

// Each case gives a line, the marker to search it for and the address expected; nullopt means the
// line yields no address.
TEST(PictureAddressesTest, ALineGivesItsFirstAddressCutAfterSixPieces) {
    struct Case {
        const char* line;
        std::string_view marker;
        std::optional<std::string> address;
    };
    // Pieces are counted between slashes: "https:", the empty piece, the host, "ugc", "123" and
    // "ABC" make six, so "?imw=637" after them is dropped and the address keeps its closing slash.
    const Case cases[] = {
        {"\t<img src=\"https://steamuserimages-a.akamaihd.net/ugc/123/ABC/?imw=637\"/>",
         kImageHostBase, "https://steamuserimages-a.akamaihd.net/ugc/123/ABC/"},
        // The line's own letters stand in the address.
        {"'HTTPS://SteamUserImages-A.akamaihd.NET/ugc/1/Ab/' );", kImageHostBase,
         "HTTPS://SteamUserImages-A.akamaihd.NET/ugc/1/Ab/"},
        {"x https://cloud-3.steamusercontent.com/ugc/9/EF/pic.jpg", kCloudAddressPrefix,
         "https://cloud-3.steamusercontent.com/ugc/9/EF/"},
        // The sixth piece may end the line.
        {"src=https://images.steamusercontent.com/ugc/7/CD", kCurrentImageHostBase,
         "https://images.steamusercontent.com/ugc/7/CD/"},
        {"a https://images.steamusercontent.com/ugc/1/A/ b https://images.steamusercontent.com/"
         "ugc/2/B/",
         kCurrentImageHostBase, "https://images.steamusercontent.com/ugc/1/A/"},
        // Five pieces make no address.
        {"https://steamuserimages-a.akamaihd.net/ugc/123", kImageHostBase, std::nullopt},
        {"<div class=\"workshopItemTitle\">Road</div>", kImageHostBase, std::nullopt},
        // The static host of the page furniture is not the cloud host.
        {"<link href=\"https://community.cloudflare.steamstatic.com/public/css/a.css\">",
         kCloudAddressPrefix, std::nullopt},
    };
    for (const Case& c : cases) {
        // Streaming the line into the expectation names the failing case in the test output.
        EXPECT_EQ(CutPictureAddress(c.line, c.marker), c.address) << c.line;
    }
}

// Every picture stands on three lines of a workshop page (the enlarge link, the picture and its
// strip thumbnail), in both the 2015 layout and today's. The hosts' http form comes after every
// https address, host by host again.
TEST(PictureAddressesTest, APageGivesEachPictureOnceCloudFirstThenTheImageHosts) {
    // Seven addresses over three hosts and both schemes, each with its own code so any misplaced
    // one shows in the comparison.
    const std::string akamai1 = "https://steamuserimages-a.akamaihd.net/ugc/11/AAA/";
    const std::string cloud = "https://cloud-3.steamusercontent.com/ugc/22/BBB/";
    const std::string today = "https://images.steamusercontent.com/ugc/33/CCC/";
    const std::string akamai2 = "https://steamuserimages-a.akamaihd.net/ugc/44/DDD/";
    const std::string httpToday = "http://images.steamusercontent.com/ugc/55/EEE/";
    const std::string httpCloud = "http://cloud-3.steamusercontent.com/ugc/66/FFF/";
    const std::string httpAkamai = "http://steamuserimages-a.akamaihd.net/ugc/77/GGG/";
    for (auto layout : {workshop::PageLayout::Classic, workshop::PageLayout::Current,
                        workshop::PageLayout::Current2025}) {
        workshop::ItemPage item;
        item.layout = layout;
        // The pictures go in shuffled, so the expected order must come from grouping by scheme and
        // host: cloud first, then akamai1 before akamai2 in page order, then today, and the http
        // ones last.
        item.pictures = {httpToday, akamai1, cloud, httpAkamai, today, httpCloud, akamai2};
        auto page = PageDocument::fromBytes(workshop::BuildItemPage(item));
        EXPECT_EQ(PictureAddresses(*page, kPictureAddressMarkers),
                  (std::vector<std::string>{cloud, akamai1, akamai2, today, httpCloud, httpAkamai,
                                            httpToday}))
            << static_cast<int>(layout);
    }
}

TEST(PictureAddressesTest, RepeatsCountLetterCaseAndAPageWithoutPicturesGivesNone) {
    // Three CRLF-separated lines where the first and third are the same address; the result keeps
    // first occurrences in page order, so "ab" then "AB".
    auto page = PageDocument::fromBytes(
        "<a href=\"https://images.steamusercontent.com/ugc/1/ab/\">\r\n"
        "<a href=\"https://images.steamusercontent.com/ugc/1/AB/\">\r\n"
        "<a href=\"https://images.steamusercontent.com/ugc/1/ab/\">");
    EXPECT_EQ(PictureAddresses(*page, kPictureAddressMarkers),
              (std::vector<std::string>{"https://images.steamusercontent.com/ugc/1/ab/",
                                        "https://images.steamusercontent.com/ugc/1/AB/"}));
    // A default ItemPage carries no pictures, so the page gives an empty list.
    auto bare = PageDocument::fromBytes(workshop::BuildItemPage({}));
    EXPECT_TRUE(PictureAddresses(*bare, kPictureAddressMarkers).empty());
}

}  // namespace
}  // namespace kestavel
