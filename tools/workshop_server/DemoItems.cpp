/*
 * Builds the demo catalogue's twenty workshop items and registers their pages and pictures on a
 * WorkshopServer. An item's index, its id minus 3000000000, selects its text, layout,
 * requirements, dates, size and picture count, so a given id always yields the same page.
 * ServeDemoItems walks DemoItemIds and serves one id as a removed item. For each other id, it
 * builds the page with DemoItemPage and answers its preview sizes and full pictures with JPEGs
 * seeded from the id.
 */
#include "DemoItems.h"

#include <cstdint>
#include <string_view>

#include "WorkshopPictures.h"
#include "WorkshopServer.h"

namespace kestavel::workshop {
namespace {

constexpr int kFirstId = 1;
constexpr int kLastId = 20;
// Index 17, which falls inside the demo range. Its page is served as removed, with no pictures.
constexpr std::string_view kRemovedId = "3000000017";

struct DemoText {
    const char* title;
    const char* author;
    const char* group;
    std::vector<std::string> tags;
    const char* description;
};

// The table is built once, on first use. Indexes start at kFirstId, and one past the last entry
// wraps back to the first.
const DemoText& TextFor(int index) {
    static const std::vector<DemoText> texts = {
        // Written the way today's pages write descriptions: headings, lists, quotes, code,
        // links through the workshop's link filter, pictures, character references.
        {"Road Signs",
         "Someone",
         "Mod",
         {"Road", "Transport"},
         "<div class=\"bb_h1\">Road Signs</div>Adds realistic road signs to every road type."
         "<br><br><div class=\"bb_h2\">Features</div><ul class=\"bb_ul\"><li><b>Speed "
         "limits</b> for every road &amp; highway</li><li><i>Street names</i> at every "
         "junction</li><li><u>Works</u> with the vanilla roads and most road packs "
         "<span class=\"bb_strike\">(not the 2016 packs)</span></li></ul><blockquote "
         "class=\"bb_blockquote\"><div class=\"bb_quoteauthor\">Originally posted by "
         "<b>TrafficTamer</b>:</div>The best signs I have seen so far!</blockquote>"
         "<div class=\"bb_h3\">Settings</div><div class=\"bb_code\">SignScale = 1.0<br>"
         "Language = auto</div><hr>Translations: <a class=\"bb_link\" "
         "href=\"https://steamcommunity.com/linkfilter/?u=https%3A%2F%2Fexample.org%2Froad-signs"
         "%2Ftranslations\" target=\"_blank\" rel=\"\">example.org/road-signs</a> "
         "<span class=\"bb_link_host\">[example.org]</span><br><img "
         "src=\"https://images.example.com/ugc/road-signs-overview.png\"><br>Compatible with "
         "After Dark, Snowfall &quot;and&quot; Mass Transit &#8226; Thanks for 10&#x202F;000 "
         "subscribers!"},
        {"中式园林公园",
         "江南工作室",
         "Mod",
         {"Park", "Decoration"},
         "一套中式园林公园资源，包括亭台、假山和荷花池。<br>适用于所有地图。<br><br>"
         "如有问题请在评论区留言。"},
        {"Traffic Flow Improvements",
         "TrafficTamer",
         "Mod",
         {"Traffic", "Road", "Utility"},
         "Improves traffic flow at junctions by giving vehicles better lane choices.<br>"
         "✔ Vehicles spread over all lanes before a junction instead of queueing in one.<br>"
         "✔ Buses use their own lanes where the road has them, and trams keep to their tracks."
         "<br>✔ Emergency vehicles get through red lights when the road ahead is clear.<br><br>"
         "<div class=\"bb_table\"><div class=\"bb_table_tr\"><div class=\"bb_table_th\">"
         "Setting</div><div class=\"bb_table_th\">Default</div></div><div "
         "class=\"bb_table_tr\"><div class=\"bb_table_td\">Lane changes</div><div "
         "class=\"bb_table_td\">On</div></div></div><br>Known issues: none so far. Please "
         "report problems in the comments with your list of mods 🙂"},
        {"Harbour Cranes",
         "Quay_Master",
         "Asset",
         {"Industrial", "Cargo"},
         "Two animated harbour cranes for your cargo docks.<br>Low poly, LODs included."},
        {"Riverside Valley",
         "SkylineSam",
         "Map",
         {"Map", "Medium"},
         "A green valley with a wide river, two highway connections and a railway."},
        {"Metro Overhaul",
         "MetroMaker",
         "Mod",
         {"Metro", "Transport", "Tunnel"},
         "Elevated, ground and sunken metro tracks and stations.<br>Needs Mass Transit."},
        {"Straßenbahn Pack",
         "Jürgen_Bauer",
         "Asset",
         {"Tram", "Transport"},
         "Zwölf Straßenbahnen aus München, Köln und Düsseldorf.<br>Twelve trams for Cities: "
         "Skylines™ • every model © Jürgen Bauer."},
        {"Bus Stop ✔",
         "TramLover",
         "Asset",
         {"Bus", "Service"},
         "A small bus stop that fits on any road.<br>✔ Works with every bus mod."},
        {"高速公路立交桥",
         "立交桥爱好者",
         "Asset",
         {"Road", "Intersection"},
         "四层苜蓿叶式立交桥，适合高速公路连接。<br>无需其他模组。"},
        {"Parks &amp; Plazas",
         "parkplanner",
         "Mod",
         {"Park", "Pathway"},
         "Extra pedestrian paths for parks: gravel, wood &amp; stone."},
        {"Roundabout Builder",
         "RoundaboutFan",
         "Mod",
         {"Road", "Tool"},
         "Builds a roundabout of any size in one click.<br>Hold Shift for a two-lane one."},
        {"Østerbro Blocks",
         "Søren_K",
         "Asset",
         {"Residential", "Growable"},
         "Perimeter blocks from København's Østerbro, with inner courtyards."},
        {"한옥 마을 Hanok Village",
         "서울빌더",
         "Asset",
         {"Residential", "Decoration"},
         "전통 한옥 12채와 돌담.<br>Twelve traditional Korean houses with stone walls."},
        {"Señales de Autopista",
         "Núñez",
         "Asset",
         {"Road", "Highway"},
         "Señales de autopista españolas • Spanish highway signs."},
        {"Night Lights 🌙",
         "Cims4Life",
         "Mod",
         {"Lighting", "Visual"},
         "Warmer street lights at night 💡 and lit windows in every building."},
        {"Bulldoze It!",
         "bulldozer99",
         "Mod",
         {"Tool", "Utility"},
         "Removes abandoned and burned buildings automatically."},
        {"Old Train Station",
         "DistrictSix",
         "Asset",
         {"Train", "Station"},
         "A historic train station with four platforms."},
        {"Boğaziçi Köprüsü",
         "İstanbulCity",
         "Asset",
         {"Road", "Bridge"},
         "The Bosphorus bridge, 1:1 scale.<br>Köprü ışıkları geceleri yanar."},
        {"Solar Farm",
         "Someone",
         "Asset",
         {"Electricity", "Service"},
         "A 40 MW solar farm that fits on a 4 × 4 lot."},
        {"Cargo Hub Fix",
         "Kraków_Builder",
         "Mod",
         {"Cargo", "Fix"},
         "Stops cargo trucks from turning around in the cargo hub. 🚚"},
    };
    return texts[static_cast<std::size_t>(index - kFirstId) % texts.size()];
}

PageLayout LayoutOf(int index) {
    // The layouts rotate with the index. For example, 4 gives Classic, 5 gives Current2025 and 6
    // gives Current.
    switch (index % 3) {
        case 1:
            return PageLayout::Classic;
        case 2:
            return PageLayout::Current2025;
        default:
            return PageLayout::Current;
    }
}

std::string IdOf(int index) {
    // Index 5 becomes "3000000005". DemoItemPage and ServeDemoItems reverse this by subtracting
    // the same base.
    return std::to_string(3000000000LL + index);
}

// What the demo items need: the map two of the mods, two building packs a tram pack and a prop
// pack that the demo lacks, and the metro mod a DLC of the game.
constexpr std::string_view kLackedId = "3000000042";
// An id past kLastId, so DemoItemIds never lists it and the demo has no page for it.
constexpr std::string_view kLackedName = "Harbour Props &amp; Quays";

std::vector<RequiredLink> RequiredItemsOf(int index) {
    const auto demoItem = [](int required) {
        return RequiredLink{IdOf(required), TextFor(required).title};
    };
    const RequiredLink lacked{std::string(kLackedId), std::string(kLackedName)};
    switch (index) {
        case 5:
            // Item 5 requires items 3 and 11, each named by its own title from the table.
            return {demoItem(3), demoItem(11)};
        case 12:
            return {demoItem(7), lacked};
        case 13:
            return {lacked};
        default:
            return {};
    }
}

// Full-size pictures live on the workshop's picture hosts; the demo's pages name them in the
// hosts' http form, which the demo server answers as the program's http proxy. The 2015 pages
// show the image host of their time, today's the image host of today.
std::string PictureHost(PageLayout layout) {
    return layout == PageLayout::Classic ? "http://steamuserimages-a.akamaihd.net"
                                         : "http://images.steamusercontent.com";
}

// Picture folders named like the workshop's cloud storage: ugc/<number>/<40 hex digits>/.
std::string PictureFolder(const std::string& base, const std::string& id, int picture) {
    // Hashes the id's bytes by xor-then-multiply, then mixes in the picture number, so each
    // picture of each item gets its own folder.
    std::uint64_t hash = 1469598103934665603ULL;
    for (char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    hash ^= static_cast<std::uint64_t>(picture) * 0x9E3779B97F4A7C15ULL;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    std::uint64_t value = hash;
    for (int i = 0; i < 40; ++i) {
        digits += kHex[value & 15];
        // The value rotates right by four bits for each digit. After every sixteenth digit it is
        // remixed by multiplication, so digits 17 to 40 do not repeat the first sixteen.
        value = (value >> 4) | (value << 60);
        if (i % 16 == 15) value *= 0x9E3779B97F4A7C15ULL;
    }
    // The modulus keeps the remainder below 10^17, so the number always has 18 digits, starting
    // with 9.
    const std::string number = std::to_string(900000000000000000ULL + hash % 99999999999999999ULL);
    return base + "/ugc/" + number + "/" + digits + "/";
}

}  // namespace

std::vector<std::string> DemoItemIds() {
    std::vector<std::string> ids;
    for (int index = kFirstId; index <= kLastId; ++index) ids.push_back(IdOf(index));
    return ids;
}

ItemPage DemoItemPage(const std::string& id, const std::string& base) {
    // std::stoll throws on a non-numeric id. Ids are expected to come from DemoItemIds.
    const int index = static_cast<int>(std::stoll(id) - 3000000000LL);
    const DemoText& text = TextFor(index);
    ItemPage page;
    page.id = id;
    page.title = text.title;
    page.author = text.author;
    page.description = text.description;
    page.tagGroup = text.group;
    page.tags = text.tags;
    page.layout = LayoutOf(index);
    // The preview sits under the server's own base, while the full pictures sit under the layout's
    // picture host.
    page.previewBase = PictureFolder(base, id, 0);
    // One to three pictures: index 5 gets 1 + 5 % 3 = 3.
    for (int picture = 1; picture <= 1 + index % 3; ++picture) {
        page.pictures.push_back(PictureFolder(PictureHost(page.layout), id, picture));
    }
    // Only item 4 shows its author without a link.
    page.linkAuthor = index != 4;
    page.requiredItems = RequiredItemsOf(index);
    if (index == 6) page.requiredDlc = {"Mass Transit"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string day = std::to_string(1 + index % 28);
    const std::string month = kMonths[index % 12];
    const std::string time = std::to_string(1 + index % 12) + ":" + std::to_string(10 + index) +
                             (index % 2 ? "pm" : "am");
    if (page.layout == PageLayout::Classic) {
        page.posted = day + " " + month + " @ " + time;
        page.updated = index % 3 == 0 ? std::string() : page.posted;
    } else {
        // Today's pages name the year of a date outside the current year, day or month first.
        const std::string year = std::to_string(2015 + index % 8);
        // Odd indexes write the month first, and even indexes write the day first. The updated
        // text follows the same order without a year.
        page.posted = index % 2 ? month + " " + day + ", " + year + " @ " + time
                                : day + " " + month + ", " + year + " @ " + time;
        // Items whose index is a multiple of 4 show no update.
        page.updated = index % 4 == 0 ? std::string()
                       : index % 2    ? month + " " + day + " @ " + time
                                      : day + " " + month + " @ " + time;
        page.moreTagGroups = {TagGroup{"Compatibility", {"Mass Transit", "Industries"}}};
    }
    page.fileSize =
        std::to_string(index * 37 % 900 + 12) + "." + std::to_string(100 + index) + " KB";
    return page;
}

std::size_t ServeDemoItems(WorkshopServer& server) {
    std::size_t pictures = 0;
    // With 17 removed, the 19 remaining items each serve 3 previews plus 1 + index % 3 pictures.
    // The count returned is 76 + 19 = 95.
    for (const std::string& id : DemoItemIds()) {
        if (id == kRemovedId) {
            const int index = static_cast<int>(std::stoll(id) - 3000000000LL);
            server.setPage(id, BuildRemovedItemPage(id, 40 * 1024, "\r\n", LayoutOf(index)));
            continue;
        }
        const ItemPage page = DemoItemPage(id, server.base());
        server.setPage(id, BuildItemPage(page));
        // The seed depends only on the id, so an item's pictures are the same on every run. Each
        // full picture offsets the seed by a multiple of 7919.
        const auto seed = static_cast<std::uint32_t>(std::stoll(id) * 2654435761ULL);
        auto serve = [&](const std::string& address, std::string bytes) {
            Answer answer;
            answer.body = std::move(bytes);
            answer.contentType = "image/jpeg";
            // A request through a proxy names the whole address, one to the server its path.
            const bool own = address.starts_with(server.base());
            // An address under the server's base is stored by its path. One on a picture host is
            // stored whole, as a proxy request names it.
            server.setAnswer(own ? address.substr(server.base().size()) : address,
                             std::move(answer));
            ++pictures;
        };
        serve(page.previewBase + "637x358.resizedimage", MakeJpeg(637, 358, seed));
        serve(page.previewBase + "512x0.resizedimage", MakeJpeg(512, 288, seed));
        serve(page.previewBase, MakeJpeg(800, 450, seed));
        for (std::size_t i = 0; i < page.pictures.size(); ++i) {
            serve(page.pictures[i],
                  MakeJpeg(1280, 720, seed + static_cast<std::uint32_t>(i + 1) * 7919));
        }
    }
    return pictures;
}

}  // namespace kestavel::workshop
