// Runs "检查依赖项" over a list of 2,000 items whose saved workshop pages of about 150 KB each
// follow today's layout (generated into a temporary folder), half of them with a Required items
// panel of 1 to 60 items, some of which the catalogue lacks: through the command with fake
// window ports and a real catalogue file, every page read, the rows that miss an item
// highlighted. Prints the time as a ratio to reading the same files whole, measured in the same
// round. Target: at most 1.5.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TodaysPages.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/RequiredItemsCommand.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace {

using namespace kestavel::bench;

constexpr int kPages = 2000;
// Rounds as BenchSupport.h says.
constexpr int kRounds = 15;

// Item n's panel, on every second page: 1 to 60 items, every third one an id no record has.
std::vector<kestavel::workshop::RequiredLink> PanelOf(int n) {
    std::vector<kestavel::workshop::RequiredLink> items;
    if (n % 2 != 0) return items;
    const int count = 1 + (n * 7) % 60;
    for (int i = 0; i < count; ++i) {
        const long long required =
            i % 3 == 0 ? 4000000000LL + (n * 13 + i) % 500 : 3000000001LL + (n * 31 + i) % kPages;
        items.push_back({std::to_string(required), "Required &amp; item " + std::to_string(i)});
    }
    return items;
}

}  // namespace

int main() {
    kestavel::test::TempDir dir;
    const std::string run = dir.makeFolder("run");
    const std::string workshop = dir.makeFolder("workshop");
    const kestavel::bench::SavedPages pages = kestavel::bench::WriteTodaysPages(
        workshop, kPages,
        [](int n, kestavel::workshop::ItemPage& item) { item.requiredItems = PanelOf(n); });
    if (!kestavel::bench::WriteCatalogueOfPages(run, pages)) {
        std::printf("required_items_bench: the catalogue could not be written\n");
        return 1;
    }
    std::printf(
        "required_items_bench: %d items, pages in today's layout, %.1f MB (%.0f KB each on "
        "average), every second one with a Required items panel of 1 to 60 items\n",
        kPages, static_cast<double>(pages.bytes) / 1e6,
        static_cast<double>(pages.bytes) / kPages / 1024);

    kestavel::test::FakeWindow window(run);
    window.context.window.progress = kestavel::ProgressVariant::AlwaysShown;
    window.workshopFolder.value = workshop;
    window.pagePrefix.value = "https://steamcommunity.com/sharedfiles/filedetails/?id=";
    window.progressBox.keepsHistory = false;
    for (int n = 1; n <= kPages; ++n) {
        window.list.appendRow(
            {kestavel::CatalogueText::fromAscii(std::to_string(n)),
             kestavel::CatalogueText::fromAscii(pages.codes[static_cast<std::size_t>(n - 1)])});
    }

    std::vector<double> whole, check, ratios;
    std::size_t sink = ReadAllWhole(pages.paths);  // warms the page cache
    for (int round = 0; round < kRounds; ++round) {
        window.resultBox.value.clear();
        auto start = Clock::now();
        sink += ReadAllWhole(pages.paths);
        whole.push_back(Milliseconds(start));
        start = Clock::now();
        kestavel::CheckRequiredItems(window.context);
        check.push_back(Milliseconds(start));
        ratios.push_back(check.back() / whole.back());
        window.pump.runs.clear();
    }
    const std::size_t highlighted = window.list.highlightedRows().size();
    std::printf("  last run: %zu rows highlighted, %zu bytes on the clipboard; %zu messages\n",
                highlighted, window.shell.clipboard.size(), window.dialogs.asked.size());
    // The summary's first line, after its "\r\n\r\n".
    const std::string& results = window.resultBox.value;
    std::printf("  %s\n", results.substr(4, results.find("\r\n", 4) - 4).c_str());
    const double ratio = Median(ratios);
    std::printf("%d rounds, best (median in brackets):\n", kRounds);
    std::printf("reading the %d pages whole:   %7.1f ms (%.1f)\n", kPages, Best(whole),
                Median(whole));
    std::printf("检查依赖项:                  %7.1f ms (%.1f)\n", Best(check), Median(check));
    std::printf("ratio (median of the rounds' own): %.2f (best to best %.2f)\n", ratio,
                Best(check) / Best(whole));
    std::printf("(checksum %zu)\n", sink % 1000);
    const bool complete = window.dialogs.asked.empty() && highlighted == kPages / 2 &&
                          !window.shell.clipboard.empty();
    return complete && ratio <= 1.5 ? 0 : 1;
}
