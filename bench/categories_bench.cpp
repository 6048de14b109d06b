// Reads the categories and the update date of 2,000 saved workshop pages of about 150 KB each in
// today's layout (generated into a temporary folder), each page opened, its year taken from its
// last write and read to its end, and prints the time as a ratio to reading the same files whole,
// measured in the same run. Target: at most 1.5.
//
// Then reads hostile pages of 150 KB and 300 KB, one line of thousands of pieces of the markers
// the reading looks for, and prints each time as a ratio to an ordinary page of the same size:
// a reading that stays linear keeps both ratios about equal and small. Target: at most 3.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TodaysPages.h"
#include "catalogue/ItemFolder.h"
#include "pages/CategoryReading.h"
#include "pages/PageDocument.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace {

using namespace kestavel::bench;

constexpr int kPages = 2000;
// Rounds as BenchSupport.h says.
constexpr int kRounds = 21;

struct Totals {
    int categories = 0;
    int dates = 0;
};

// Of each size, a page in today's layout and a hostile one: a line of pieces of today's tags
// marker and of the stats box marker, then a tags line and a stats box, so that both readings
// give values.
struct PagePair {
    std::string ordinary;
    std::string hostile;
};

PagePair WritePagePair(const std::string& folder, std::size_t bytes) {
    PagePair pair;
    kestavel::workshop::ItemPage item;
    item.layout = kestavel::workshop::PageLayout::Current;
    item.posted = "3 Oct @ 2:05pm";
    item.targetBytes = bytes;
    const std::string ordinary = kestavel::workshop::BuildItemPage(item);
    std::string hostile;
    while (hostile.size() + 1024 < ordinary.size()) {
        hostile += "<b data=\"workshopTags\"><b data=\"detailsStats\">";
    }
    hostile +=
        "\n<div class=\"workshopTags\"><span class=\"workshopTagsTitle\">Mod:&nbsp;</span>"
        "<a href=\"u\">Road</a></div>\n"
        "<div class=\"detailsStatsContainerRight\">\n"
        "<div>1 MB</div>\n"
        "<div class=\"detailsStatRight\">3 Oct @ 2:05pm</div>\n";
    hostile.resize(ordinary.size(), ' ');
    const std::string tag = std::to_string(bytes / 1024);
    pair.ordinary = kestavel::JoinPath(folder, "ordinary" + tag + ".info.txt");
    pair.hostile = kestavel::JoinPath(folder, "hostile" + tag + ".info.txt");
    kestavel::WriteWholeFile(pair.ordinary, ordinary);
    kestavel::WriteWholeFile(pair.hostile, hostile);
    return pair;
}

Totals ReadAll(const std::vector<std::string>& paths) {
    Totals totals;
    for (const std::string& path : paths) {
        auto page = kestavel::PageDocument::open(path);
        if (!page) continue;
        const auto written = page->lastWriteTime();
        const kestavel::CategoryReading reading =
            kestavel::ReadCategoriesAndDate(*page, written ? written->year : 0);
        totals.categories += reading.mainCategory ? 1 : 0;
        totals.dates += reading.updateDate ? 1 : 0;
    }
    return totals;
}

}  // namespace

int main() {
    kestavel::test::TempDir dir;
    const kestavel::bench::SavedPages pages =
        kestavel::bench::WriteTodaysPages(dir.makeFolder("workshop"), kPages);
    const std::vector<std::string>& paths = pages.paths;
    const std::size_t bytes = pages.bytes;
    std::printf("categories_bench: %d pages in today's layout, %.1f MB (%.0f KB each on average)\n",
                kPages, static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / kPages / 1024);

    std::vector<double> whole, reading, ratios;
    std::size_t sink = ReadAllWhole(paths);  // warms the page cache
    Totals totals;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        sink += ReadAllWhole(paths);
        whole.push_back(Milliseconds(start));
        start = Clock::now();
        totals = ReadAll(paths);
        reading.push_back(Milliseconds(start));
        ratios.push_back(reading.back() / whole.back());
    }
    std::printf("  %d pages gave a main category, %d an update date\n", totals.categories,
                totals.dates);
    const double ratio = Median(ratios);
    std::printf("%d rounds, best (median in brackets):\n", kRounds);
    std::printf("reading the %d pages whole:         %7.1f ms (%.1f)\n", kPages, Best(whole),
                Median(whole));
    std::printf("categories and update dates:        %7.1f ms (%.1f)\n", Best(reading),
                Median(reading));
    std::printf("ratio, the median of the rounds' own: %.2f (best to best %.2f)\n", ratio,
                Best(reading) / Best(whole));
    std::printf("(checksum %zu)\n", sink % 1000);
    const bool complete = totals.categories == kPages && totals.dates == kPages;

    // Each page read often enough in a round to be timed; the median of the rounds' ratios.
    constexpr int kReadsPerRound = 50;
    bool hostileWithin = true;
    const std::string folder = dir.makeFolder("hostile");
    for (std::size_t size : {std::size_t{150 * 1024}, std::size_t{300 * 1024}}) {
        const PagePair pair = WritePagePair(folder, size);
        const std::vector<std::string> ordinary(kReadsPerRound, pair.ordinary);
        const std::vector<std::string> hostile(kReadsPerRound, pair.hostile);
        std::vector<double> ordinaryTimes, hostileTimes, pairRatios;
        Totals hostileTotals;
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            ReadAll(ordinary);
            ordinaryTimes.push_back(Milliseconds(start) / kReadsPerRound);
            start = Clock::now();
            hostileTotals = ReadAll(hostile);
            hostileTimes.push_back(Milliseconds(start) / kReadsPerRound);
            pairRatios.push_back(hostileTimes.back() / ordinaryTimes.back());
        }
        const double pairRatio = Median(pairRatios);
        std::printf(
            "a hostile page of %zu KB: %.3f ms, an ordinary page of its size: %.3f ms, ratio "
            "%.2f\n",
            size / 1024, Median(hostileTimes), Median(ordinaryTimes), pairRatio);
        hostileWithin = hostileWithin && pairRatio <= 3.0 &&
                        hostileTotals.categories == kReadsPerRound &&
                        hostileTotals.dates == kReadsPerRound;
    }
    return complete && ratio <= 1.5 && hostileWithin ? 0 : 1;
}
