// Runs "获取MOD信息" and "获取预览图地址" over 2,000 saved workshop pages of about 150 KB each
// (generated into a temporary folder) and prints each time as a ratio to reading the same files
// whole, measured in the same run. Target: each ratio at most 2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "WorkshopPage.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ListMirror.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/PageCommands.h"
#include "pages/PageDocument.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace {

using kestavel::CatalogueText;
using namespace kestavel::bench;

// Item n gets the workshop code CodeOf(n) and is catalogue record n, for n from 1 to 2,000.
constexpr int kPages = 2000;
constexpr int kRounds = 7;

// Adds n to 3,000,000,000, so every n gives a distinct ten-digit code; n = 42 gives "3000000042".
std::string CodeOf(int n) {
    return std::to_string(3000000000LL + n);
}

}  // namespace

int main() {
    kestavel::test::TempDir dir;
    const std::string run = dir.makeFolder("run");
    const std::string workshop = dir.makeFolder("workshop");
    const std::string pristine = dir.file("pristine.edb");
    // The pristine catalogue is never run on: before each timed step it is copied over the run's
    // catalogue, so every step starts from the same records.
    kestavel::test::MakeEmptyCatalogue(pristine);

    std::vector<std::string> paths;
    std::size_t bytes = 0;
    {
        std::string error;
        auto catalogue = kestavel::ModCatalogue::open(pristine, &error);
        catalogue->holdBatch(true);
        for (int n = 1; n <= kPages; ++n) {
            const std::string code = CodeOf(n);
            // Record n carries code n, the same code as the folder and page written below.
            kestavel::test::AddRecord(*catalogue, n, CatalogueText::fromAscii(code));
            kestavel::workshop::ItemPage item;
            item.id = code;
            // Every seventh title is Chinese; n = 14 gives "中式园林公园 14", while n = 15 gives "Road
            // Signs 3000000015".
            item.title = n % 7 == 0 ? "中式园林公园 " + std::to_string(n) : "Road Signs " + code;
            item.author = n % 5 == 0 ? "江南工作室" : "Someone" + std::to_string(n % 97);
            item.linkAuthor = n % 10 != 0;  // every tenth names its author in the creator block
            // Every fiftieth item gets false here, and all others true.
            item.live = n % 50 != 0;
            item.description.clear();
            // The description line repeats 3 + n % 25 times: 3 times for n = 25, 27 times for n =
            // 24.
            for (int i = 0; i < 3 + n % 25; ++i) {
                item.description += "This asset adds props and buildings for your city.<br>";
            }
            item.previewBase = "https://steamuserimages-a.akamaihd.net/ugc/9431752412382" +
                               std::to_string(n) + "/39F914077B539C7BF0B4B2C09CF0BA73B3C6E3B1/";
            item.pictures = {item.previewBase};
            const std::string page = kestavel::workshop::BuildItemPage(item);
            const std::string folder = kestavel::JoinPath(workshop, code);
            // The folder is made before the page is written into it; the page's path comes from
            // ItemFolder, the same layout the commands read.
            kestavel::CreateDirectory(folder);
            paths.push_back(kestavel::ItemFolder(workshop, CatalogueText::fromAscii(code)).page());
            kestavel::WriteWholeFile(paths.back(), page);
            bytes += page.size();
        }
        catalogue->close();
    }
    std::printf("pages_bench: %d pages, %.1f MB (%.0f KB each on average)\n", kPages,
                static_cast<double>(bytes) / 1e6, static_cast<double>(bytes) / kPages / 1024);

    // The run's catalogue path, inside the run folder the fake windows are built with.
    const std::string cataloguePath = kestavel::CataloguePath(run);
    std::vector<double> whole, information, addresses, storeOnly;
    // What the information command stores, taken from its first run, to time the catalogue's
    // share on its own: the same writes and the closing commit, without any page.
    std::vector<std::vector<std::pair<kestavel::Field, kestavel::FieldValue>>> stored;
    // sink adds up what ReadAllWhole returns and is printed at the end, so the reads have an
    // effect.
    std::size_t sink = ReadAllWhole(paths);  // warms the page cache
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        // The baseline is timed again in every round, beside the commands it is compared with.
        sink += ReadAllWhole(paths);
        whole.push_back(Milliseconds(start));

        // Each command starts from the freshly indexed catalogue and a filled list.
        std::filesystem::copy_file(pristine, cataloguePath,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            kestavel::test::FakeWindow window(run);
            window.workshopFolder.value = workshop;
            // The list is filled before the clock starts; only the command itself is timed.
            kestavel::FillListMirror(window.list, cataloguePath, nullptr);
            start = Clock::now();
            kestavel::ExtractModInformation(window.context);
            information.push_back(Milliseconds(start));
            if (round == 0) std::printf("  %s\n", window.progressBox.value.c_str());
        }
        // Only round 0 collects the stored values; later rounds reuse them.
        if (round == 0) {
            auto catalogue = kestavel::ModCatalogue::open(cataloguePath, nullptr);
            catalogue->forEachRecord([&stored](int, const kestavel::ModRecord& record) {
                auto& fields = stored.emplace_back();
                for (int f = kestavel::Position(kestavel::Field::Name);
                     f <= kestavel::Position(kestavel::Field::Description8); ++f) {
                    // Fields are addressed by position from 1, so field f sits at index f − 1 of
                    // the record.
                    const kestavel::FieldValue& value = record[static_cast<std::size_t>(f - 1)];
                    const auto* text = std::get_if<CatalogueText>(&value);
                    const auto* flag = std::get_if<bool>(&value);
                    // Empty text and false flags are left out, as are values of any other type.
                    if ((text && !text->empty()) || (flag && *flag)) {
                        fields.emplace_back(static_cast<kestavel::Field>(f), value);
                    }
                }
            });
            catalogue->close();
        }
        // Reset again, so the store-only writes land on the same records the command started from.
        std::filesystem::copy_file(pristine, cataloguePath,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            // Here opening and closing the catalogue are timed too, unlike the command timings,
            // which start after the list is filled.
            start = Clock::now();
            auto catalogue = kestavel::ModCatalogue::open(cataloguePath, nullptr);
            for (std::size_t i = 0; i < stored.size(); ++i) {
                // The i-th collected record goes back to record number i + 1.
                catalogue->goToRecord(static_cast<int>(i) + 1);
                catalogue->write(stored[i]);
            }
            catalogue->close();
            storeOnly.push_back(Milliseconds(start));
        }
        // Reset once more, so the address command does not see what the information command
        // stored.
        std::filesystem::copy_file(pristine, cataloguePath,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            kestavel::test::FakeWindow window(run);
            window.workshopFolder.value = workshop;
            kestavel::FillListMirror(window.list, cataloguePath, nullptr);
            start = Clock::now();
            kestavel::ExtractPreviewAddresses(window.context);
            addresses.push_back(Milliseconds(start));
            if (round == 0) std::printf("  %s\n", window.progressBox.value.c_str());
        }
    }
    // The machine may be shared: the best round of each shows the work itself, the median how
    // it fares among the rest.
    const double baseline = Best(whole);
    // Each ratio divides best by best; the one in brackets divides median by median.
    const double info = Best(information);
    const double address = Best(addresses);
    std::printf("best of %d rounds (median in brackets):\n", kRounds);
    std::printf("reading the %d pages whole:      %7.1f ms (%.1f)\n", kPages, baseline,
                Median(whole));
    std::printf("information command (获取MOD信息):  %7.1f ms (%.1f)  ratio %.2f (%.2f)\n", info,
                Median(information), info / baseline, Median(information) / Median(whole));
    std::printf("address command (获取预览图地址):   %7.1f ms (%.1f)  ratio %.2f (%.2f)\n", address,
                Median(addresses), address / baseline, Median(addresses) / Median(whole));
    std::printf(
        "  of the information command, the catalogue's writes and commit alone take "
        "%.1f ms (%.1f), ratio %.2f\n",
        Best(storeOnly), Median(storeOnly), Best(storeOnly) / baseline);
    std::printf("(checksum %zu)\n", sink % 1000);
    // Exits with 0 only when both best-to-best ratios are at most 2; medians and the store-only
    // ratio play no part. With a 100 ms baseline, 190 ms passes and 210 ms fails.
    return (info / baseline <= 2.0 && address / baseline <= 2.0) ? 0 : 1;
}
