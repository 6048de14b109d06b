// Fills MainWindow's list from a catalogue of 100,000 records and compares the time with one
// plain SQLite query loop over the same rows; also prints the peak memory of the filled list.
// The two are timed in rounds as BenchSupport.h says.
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "BenchSupport.h"
#include "catalogue/ListMirror.h"
#include "catalogue/ModCatalogue.h"
#include "platform/Gb18030.h"
#include "platform/SqliteDatabase.h"
#include "support/CatalogueFixture.h"
#include "ui/ItemListView.h"

namespace {

using namespace kestavel::bench;
constexpr int kRecords = 100000;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Creates the file and its table through a plain database handle, then releases that handle with
// reset before ModCatalogue::open opens the same path. Every record is written between
// holdBatch(true) and holdBatch(false), then commit is called once.
void WriteCatalogue(const std::string& path) {
    auto db = kestavel::SqliteDatabase::open(path, kestavel::SqliteDatabase::Mode::Create, nullptr);
    db->execute(kestavel::ModCatalogue::CreateTableSql());
    db.reset();
    auto catalogue = kestavel::ModCatalogue::open(path, nullptr);
    catalogue->holdBatch(true);
    // Each name is this title followed by the record number, so record 12 ends in "12".
    const kestavel::CatalogueText title = kestavel::Utf8ToGb18030("道路标志 Road Signs 第");
    const std::string description(600, 'd');
    for (int n = 1; n <= kRecords; ++n) {
        kestavel::test::AddRecord(
            *catalogue, n, kestavel::CatalogueText::fromAscii(std::to_string(2000000000LL + n)));
        catalogue->goToRecord(n);
        catalogue->write(kestavel::Field::Name,
                         title + kestavel::CatalogueText::fromAscii(std::to_string(n)));
        catalogue->write(kestavel::Field::Author,
                         kestavel::CatalogueText::fromAscii("Author" + std::to_string(n % 977)));
        // The 600 bytes are cut at offsets 0, 256 and 512 into three fields starting at
        // Description1. substr clamps the last cut, so the third piece holds 88 bytes.
        for (int piece = 0; piece < 3; ++piece) {
            const std::size_t from = static_cast<std::size_t>(piece) * 256;
            catalogue->write(kestavel::Position(kestavel::Field::Description1) + piece,
                             kestavel::CatalogueText::fromBytes(description.substr(from, 256)));
        }
        catalogue->write(kestavel::Field::UpdateDate,
                         std::optional<kestavel::LocalDateTime>(
                             kestavel::LocalDateTime{2015, 10, 3, 14, n % 60, 0}));
    }
    catalogue->holdBatch(false);
    catalogue->commit();
}

// The baseline: every column of every row read once with the plain SQLite interface.
double PlainQueryLoop(const std::string& path, std::size_t& bytes) {
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    // Return codes are not checked, so a missing file or table shows up only as zero bytes and a
    // short time.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM ModCatalogue ORDER BY rowid", -1, &stmt, nullptr);
    bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Each row is read as 19 columns. Calling sqlite3_column_blob before sqlite3_column_bytes
        // makes the byte count that of the blob form.
        for (int c = 0; c < 19; ++c) {
            sqlite3_column_blob(stmt, c);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return Seconds(start);
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kibibytes, so dividing by 1024 gives MiB; 614400 gives 600.
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the widgets be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "kestavel-fill-bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "DEVodu.edb").string();
    // Any file left by an earlier run is deleted, so the catalogue is always created afresh.
    std::filesystem::remove(path);
    WriteCatalogue(path);
    // Taken after the catalogue is written, so this peak includes the writing.
    const long beforeFill = PeakMegabytes();

    constexpr int kRounds = 7;
    std::vector<double> baselines;
    std::vector<double> fills;
    std::vector<double> ratios;
    std::size_t bytes = 0;
    // Created with no parent, so it is deleted by hand at the end.
    auto* list = new kestavel::ItemListView({{QStringLiteral("序号"), 64}}, nullptr);
    for (int round = 0; round < kRounds; ++round) {
        baselines.push_back(PlainQueryLoop(path, bytes));
        // Into an empty list, as at start-up; emptying it is not part of the fill.
        list->removeAllRows();
        const auto start = Clock::now();
        // Only the fill is timed; the plain loop and the emptying fall outside it.
        kestavel::FillListMirror(*list, path, nullptr);
        fills.push_back(Seconds(start));
        // Each round's ratio uses a baseline from the same round. The printed figure is the median
        // of these ratios, not a ratio of medians.
        ratios.push_back(fills.back() / baselines.back());
    }
    // bytes holds the total from the last round only, because PlainQueryLoop resets it to zero
    // each time.
    std::printf("records: %d (%zu bytes of cells)\n", list->rowCount(), bytes);
    std::printf("plain query loop: best %.3f s, median %.3f s\n", Best(baselines),
                Median(baselines));
    std::printf("fill list mirror: best %.3f s, median %.3f s\n", Best(fills), Median(fills));
    std::printf("ratio fill / plain loop, the median of the rounds' own: %.2f (target at most 3)\n",
                Median(ratios));
    // A refresh reads the new rows while the old ones are still shown: the peak of the program.
    kestavel::FillListMirror(*list, path, nullptr);
    std::printf(
        "peak memory: %ld MiB filled and refreshed (%ld MiB before the fill; target under "
        "500)\n",
        PeakMegabytes(), beforeFill);
    delete list;
    // The temporary directory is removed together with the catalogue in it.
    std::filesystem::remove_all(dir);
    return 0;
}
