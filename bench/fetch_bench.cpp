// Runs "下载网页文档" and "下载预览图片" over 200 items against a far server: every request
// waits a round trip of 100 ms, a new connection two more (its TCP and TLS handshakes), and each
// connection sends at 2 MB/s; pages of about 150 KB go out gzipped when asked, pictures (40 KB
// that do not compress) as they stand. Four fetches are in flight.
//
// Each command's time is printed as a ratio to the floor of four kept connections with
// compressed bodies: the four connections opened (2 round trips each), then per fetch one round
// trip and its bytes at the rate, all spread over the four. Beside it, measured in the same run
// with the same code, the ratio of fetching as before: a new connection for every fetch and the
// body uncompressed. Target: each command's ratio to the floor at most 1.3.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BodyEncodings.h"
#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/PageCommands.h"
#include "pictures/PreviewCommands.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace {

using kestavel::CatalogueText;
using namespace kestavel::bench;
using kestavel::workshop::Answer;
using kestavel::workshop::WorkshopServer;

constexpr int kItems = 200;
constexpr int kAtOnce = 4;
constexpr double kRoundTripMilliseconds = 100;
constexpr std::size_t kBytesPerSecond = 2'000'000;
constexpr std::size_t kPictureBytes = 40 * 1024;

std::string CodeOf(int n) {
    return std::to_string(3000000000LL + n);
}

std::string PicturePath(int n) {
    return "/ugc/" + CodeOf(n) + "/637x358.resizedimage";
}

std::string Noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// What the far server sends of a body to a client that accepts gzip: gzipped when that is
// smaller.
std::size_t SentBytes(const std::string& body) {
    const std::string gzipped =
        kestavel::workshop::Encode(kestavel::workshop::BodyEncoding::Gzip, body);
    return gzipped.empty() ? body.size() : std::min(gzipped.size(), body.size());
}

// The floor of four kept connections for fetches of these sizes on the wire.
double FloorMilliseconds(const std::vector<std::size_t>& sent) {
    double total = kAtOnce * 2 * kRoundTripMilliseconds;
    for (const std::size_t bytes : sent) {
        total += kRoundTripMilliseconds + 1000.0 * static_cast<double>(bytes) / kBytesPerSecond;
    }
    return total / kAtOnce;
}

// One way of fetching, run on a fresh run folder of its own.
struct Run {
    double pages = 0;
    double pictures = 0;
    std::size_t pageConnections = 0;
    std::size_t pictureConnections = 0;
    bool allSaved = false;
};

Run Fetch(WorkshopServer& server, const kestavel::test::TempDir& dir, const std::string& name,
          bool keptAndCompressed) {
    const std::string run = dir.makeFolder(name + "/run");
    const std::string workshop = dir.makeFolder(name + "/workshop");
    kestavel::test::MakeEmptyCatalogue(kestavel::CataloguePath(run));
    {
        auto catalogue = kestavel::ModCatalogue::open(kestavel::CataloguePath(run), nullptr);
        catalogue->holdBatch(true);
        for (int n = 1; n <= kItems; ++n) {
            const std::string code = CodeOf(n);
            kestavel::test::AddRecord(*catalogue, n, CatalogueText::fromAscii(code));
            catalogue->goToRecord(n);
            catalogue->write(kestavel::Field::PictureAddress,
                             CatalogueText::fromAscii(server.base() + "/ugc/" + code + "/"));
            kestavel::CreateDirectory(kestavel::JoinPath(workshop, code));
        }
        catalogue->close();
    }
    kestavel::test::FakeWindow window(run);
    window.workshopFolder.value = workshop;
    window.pagePrefix.value = server.pagePrefix();
    window.showProgress.checked = true;
    window.context.services.http = kestavel::HttpOptions{};
    window.context.services.http.reuseConnections = keptAndCompressed;
    window.context.services.http.acceptCompressed = keptAndCompressed;
    window.context.services.fetchesAtOnce = kAtOnce;

    Run measured;
    std::size_t connections = server.connectionCount();
    window.dialogs.answers.push_back(true);
    auto started = Clock::now();
    kestavel::DownloadPages(window.context);
    // The fake pump lets the closing pause of 1000 ms pass at once.
    measured.pages = Milliseconds(started);
    measured.pageConnections = server.connectionCount() - connections;

    connections = server.connectionCount();
    window.dialogs.answers.push_back(true);
    started = Clock::now();
    kestavel::PreviewDownload(window.context);
    measured.pictures = Milliseconds(started);
    measured.pictureConnections = server.connectionCount() - connections;

    const std::string all = "\r\n\r\n下载网页文档完成，共下载文档" + std::to_string(kItems) +
                            "个\r\n\r\n下载预览图完成，共下载预览图" + std::to_string(kItems) +
                            "个";
    measured.allSaved = window.resultBox.value == all;
    if (!measured.allSaved)
        std::printf("%s: not everything was saved:%s\n", name.c_str(),
                    window.resultBox.value.c_str());
    return measured;
}

}  // namespace

int main() {
    WorkshopServer server(kestavel::workshop::Distance{
        .roundTrip = std::chrono::milliseconds(static_cast<int>(kRoundTripMilliseconds)),
        .bytesPerSecond = kBytesPerSecond,
        .gzip = true});
    kestavel::test::TempDir dir;

    std::vector<std::size_t> pageBytes;
    std::vector<std::size_t> pictureBytes;
    std::size_t pageSize = 0;
    for (int n = 1; n <= kItems; ++n) {
        kestavel::workshop::ItemPage item;
        item.id = CodeOf(n);
        const std::string page = kestavel::workshop::BuildItemPage(item);
        pageSize += page.size();
        pageBytes.push_back(SentBytes(page));
        server.setPage(item.id, page);
        Answer picture;
        picture.body = Noise(kPictureBytes, static_cast<std::uint32_t>(n));
        picture.contentType = "image/jpeg";
        pictureBytes.push_back(SentBytes(picture.body));
        server.setAnswer(PicturePath(n), picture);
    }
    const double pageFloor = FloorMilliseconds(pageBytes);
    const double pictureFloor = FloorMilliseconds(pictureBytes);
    std::size_t gzippedPages = 0;
    for (const std::size_t bytes : pageBytes) gzippedPages += bytes;

    const Run kept = Fetch(server, dir, "kept", true);
    const Run before = Fetch(server, dir, "before", false);

    std::printf(
        "%d pages of %zu KB (%zu KB gzipped) and %d pictures of %zu KB; round trip %.0f ms, "
        "%zu KB/s a connection, %d fetches in flight\n",
        kItems, pageSize / kItems / 1024, gzippedPages / kItems / 1024, kItems,
        kPictureBytes / 1024, kRoundTripMilliseconds, kBytesPerSecond / 1000, kAtOnce);
    std::printf(
        "floor (four kept connections, compressed bodies): pages %.0f ms, pictures %.0f ms\n",
        pageFloor, pictureFloor);
    std::printf(
        "page download:    %6.0f ms, ratio to the floor %.2f (%zu connections); "
        "as before (new connection, uncompressed) %6.0f ms, ratio %.2f (%zu connections)\n",
        kept.pages, kept.pages / pageFloor, kept.pageConnections, before.pages,
        before.pages / pageFloor, before.pageConnections);
    std::printf(
        "preview download: %6.0f ms, ratio to the floor %.2f (%zu connections); "
        "as before (new connection, uncompressed) %6.0f ms, ratio %.2f (%zu connections)\n",
        kept.pictures, kept.pictures / pictureFloor, kept.pictureConnections, before.pictures,
        before.pictures / pictureFloor, before.pictureConnections);
    const bool met = kept.allSaved && before.allSaved && kept.pages / pageFloor <= 1.3 &&
                     kept.pictures / pictureFloor <= 1.3;
    return met ? 0 : 1;
}
