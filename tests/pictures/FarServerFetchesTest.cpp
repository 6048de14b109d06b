// The fetching commands against a far server (round trips, a rate per connection, gzip when
// asked): what they save is byte for byte what plain fetches save, each worker keeps one
// connection for the whole command, and a rest, a body that does not decode and a stop hold as
// on a near server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BodyEncodings.h"
#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "catalogue/ItemFolder.h"
#include "catalogue/ModCatalogue.h"
#include "catalogue/RunFiles.h"
#include "pages/PageCommands.h"
#include "pictures/PreviewCommands.h"
#include "platform/FileSystem.h"
#include "support/CatalogueFixture.h"
#include "support/FakePorts.h"
#include "support/TempDir.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;
using workshop::Answer;
using workshop::Distance;
using workshop::WorkshopServer;

std::string Code(int i) {
    return std::to_string(7000 + i);
}

std::string PagePath(const std::string& code) {
    return std::string(WorkshopServer::kPagePath) + "?id=" + code;
}

std::string PicturePath(const std::string& code) {
    return "/ugc/" + code + "/637x358.resizedimage";
}

// A run folder, a workshop folder with the items' folders, and a main window whose settings
// point at them and at the server.
struct World {
    World(const test::TempDir& dir, const std::string& name, const WorkshopServer& server,
          int items)
        : run(dir.makeFolder(name + "/run")),
          workshop(dir.makeFolder(name + "/workshop")),
          window(run) {
        test::MakeEmptyCatalogue(CataloguePath(run));
        window.workshopFolder.value = workshop;
        window.pagePrefix.value = server.pagePrefix();
        auto catalogue = ModCatalogue::open(CataloguePath(run), nullptr);
        EXPECT_TRUE(catalogue);
        for (int i = 1; catalogue && i <= items; ++i) {
            EXPECT_TRUE(test::AddRecord(*catalogue, i, CatalogueText::fromAscii(Code(i))));
            catalogue->goToRecord(i);
            catalogue->write(Field::PictureAddress,
                             CatalogueText::fromAscii(server.base() + "/ugc/" + Code(i) + "/"));
            CreateDirectory(JoinPath(workshop, Code(i)));
        }
    }

    void perform(void (*command)(const CommandContext&)) {
        window.dialogs.answers.push_back(true);
        command(window.context);
    }

    // Every file below the workshop folder by its path there.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(workshop)) {
            if (!entry.is_regular_file()) continue;
            const std::string path = entry.path().string();
            found[path.substr(workshop.size())] = ReadWholeFile(path).value_or("?");
        }
        return found;
    }
    std::string page(int i) const {
        return ItemFolder(workshop, CatalogueText::fromAscii(Code(i))).page();
    }

    std::string run;
    std::string workshop;
    test::FakeWindow window;
};

// What the server saw of one command: its requests, the connections they came on and how many
// went out gzipped.
struct Seen {
    std::size_t requests = 0;
    std::set<std::size_t> connections;
    std::size_t gzipped = 0;
};

Seen SeenSince(const WorkshopServer& server, std::size_t from) {
    Seen seen;
    const auto requests = server.requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        ++seen.requests;
        seen.connections.insert(requests[i].connection);
        if (requests[i].gzipped) ++seen.gzipped;
    }
    return seen;
}

std::string Page(int i, std::size_t bytes) {
    workshop::ItemPage item;
    item.id = Code(i);
    item.title = "Far item " + Code(i);
    item.targetBytes = bytes;
    return workshop::BuildItemPage(item);
}

std::string Noise(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

class FarServerFetchesTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    WorkshopServer far{Distance{.roundTrip = 2ms, .bytesPerSecond = 20'000'000, .gzip = true}};
};

TEST_F(FarServerFetchesTest, SavesTheSameBytesWithAndWithoutCompressionOnOneConnectionAWorker) {
    constexpr int kItems = 200;
    std::map<std::string, std::string> bodies;
    for (int i = 1; i <= kItems; ++i) {
        const std::string page = Page(i, 8 * 1024);
        far.setPage(Code(i), page);
        bodies["/" + Code(i) + "/" + Code(i) + ".info.txt"] = page;
        // Every other picture is bytes gzip cannot make smaller, as a JPEG's: they go out as
        // they stand. The others are bytes that compress.
        Answer picture;
        picture.contentType = "image/jpeg";
        picture.body = i % 2 == 0 ? Noise(6000, static_cast<std::uint32_t>(i))
                                  : std::string(6000, static_cast<char>('a' + i % 26)) + Code(i);
        bodies["/" + Code(i) + "/" + Code(i) + ".jpg"] = picture.body;
        far.setAnswer(PicturePath(Code(i)), picture);
    }

    const auto runBoth = [&](World& world, bool compressedAndKept) {
        world.window.context.services.http.reuseConnections = compressedAndKept;
        world.window.context.services.http.acceptCompressed = compressedAndKept;
        std::vector<Seen> seen;
        for (auto* command : {&DownloadPages, &PreviewDownload}) {
            const std::size_t before = far.requestCount();
            world.perform(command);
            seen.push_back(SeenSince(far, before));
        }
        return seen;
    };
    World kept(dir, "kept", far, kItems);
    const std::vector<Seen> keptSeen = runBoth(kept, true);
    EXPECT_LE(far.mostConnectionsAtOnce(), 4u);
    World plain(dir, "plain", far, kItems);
    const std::vector<Seen> plainSeen = runBoth(plain, false);

    EXPECT_EQ(kept.files(), bodies);
    EXPECT_EQ(plain.files(), bodies);
    for (const World* world : {&kept, &plain}) {
        EXPECT_EQ(
            world->window.resultBox.value,
            "\r\n\r\n下载网页文档完成，共下载文档200个\r\n\r\n下载预览图完成，共下载预览图200个");
    }
    for (std::size_t command = 0; command < 2; ++command) {
        SCOPED_TRACE(command == 0 ? "pages" : "pictures");
        EXPECT_EQ(keptSeen[command].requests, 200u);
        EXPECT_GE(keptSeen[command].connections.size(), 1u);
        EXPECT_LE(keptSeen[command].connections.size(), 4u);
        EXPECT_EQ(plainSeen[command].requests, 200u);
        EXPECT_EQ(plainSeen[command].connections.size(), 200u);
        EXPECT_EQ(plainSeen[command].gzipped, 0u);
    }
    EXPECT_EQ(keptSeen[0].gzipped, 200u);
    EXPECT_EQ(keptSeen[1].gzipped, 100u);
}

// A server that asks for a rest gets it, the item is asked again and saved, and the workers
// never hold more than four connections.
TEST_F(FarServerFetchesTest, ARestTheServerAsksForHoldsOnKeptConnections) {
    constexpr int kItems = 12;
    World world(dir, "rest", far, kItems);
    for (int i = 1; i <= kItems; ++i) far.setPage(Code(i), Page(i, 8 * 1024));
    Answer rest;
    rest.status = 429;
    rest.body = "<html>Too Many Requests</html>";
    rest.headers = {{"Retry-After", "1"}};
    Answer page;
    page.body = Page(3, 8 * 1024);
    far.setAnswers(PagePath(Code(3)), {rest, page});
    world.perform(&DownloadPages);
    EXPECT_EQ(world.window.resultBox.value, "\r\n\r\n下载网页文档完成，共下载文档12个");
    EXPECT_EQ(ReadWholeFile(world.page(3)), page.body);
    EXPECT_EQ(far.requestCount(PagePath(Code(3))), 2u);
    EXPECT_EQ(far.requestCount(), 13u);
    EXPECT_LE(far.mostConnectionsAtOnce(), 4u);
}

// A gzip body that does not decode to its end is a failed fetch: no page is kept, and a picture
// goes on to its next variant.
TEST_F(FarServerFetchesTest, ABodyThatDoesNotDecodeIsAFailedFetchAndLeavesNoFile) {
    World world(dir, "corrupt", far, 3);
    const std::string whole = Page(1, 8 * 1024);
    const std::string gzipped = workshop::Encode(workshop::BodyEncoding::Gzip, whole);
    Answer cut;
    cut.body = gzipped.substr(0, gzipped.size() - 8);  // without its length and check sum
    cut.headers = {{"Content-Encoding", "gzip"}};
    far.setPage(Code(1), cut);
    Answer garbage = cut;
    garbage.body = whole.substr(0, 4000);
    far.setPage(Code(2), garbage);
    far.setPage(Code(3), whole);
    world.perform(&DownloadPages);
    EXPECT_EQ(world.window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档3个"
              "\r\n\r\n其中下载失败2个，序号是：\r\n1，2\r\n\r\n编码是：\r\n" +
                  Code(1) + "，" + Code(2));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(world.files().count("/" + Code(i) + "/" + Code(i) + ".info.txt"), 0u);
        EXPECT_FALSE(PathExists(
            ItemFolder(world.workshop, CatalogueText::fromAscii(Code(i))).temporaryPage()));
    }
    EXPECT_EQ(ReadWholeFile(world.page(3)), whole);

    Answer medium;
    medium.contentType = "image/jpeg";
    medium.body = std::string(5000, 'm');
    far.clearAnswers();
    far.setAnswer(PicturePath(Code(1)), cut);
    far.setAnswer("/ugc/" + Code(1) + "/512x0.resizedimage", medium);
    world.window.resultBox.value.clear();
    world.perform(&PreviewDownload);
    const auto files = world.files();
    EXPECT_EQ(files.at("/" + Code(1) + "/" + Code(1) + ".jpg"), medium.body);
    EXPECT_EQ(files.count("/" + Code(2) + "/" + Code(2) + ".jpg"), 0u);
}

// A stop while a page comes slowly over a connection kept from the fetch before ends the command
// within a second and keeps nothing of that page.
TEST(FarServerStop, AStopDuringAFetchOnAKeptConnectionKeepsNoCutPage) {
    test::TempDir dir;
    WorkshopServer far(Distance{.roundTrip = 10ms, .bytesPerSecond = 200'000});
    World world(dir, "stop", far, 2);
    world.window.context.services.fetchesAtOnce = 1;
    far.setPage(Code(1), Page(1, 4 * 1024));
    far.setPage(Code(2), Page(2, 2'000'000));  // ten seconds at the rate
    std::atomic<bool> ended{false};
    std::chrono::steady_clock::time_point stoppedAt;
    std::thread stopper([&] {
        while (!ended && far.requestCount() < 2) std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(300ms);  // into the second page's body
        stoppedAt = std::chrono::steady_clock::now();
        world.window.host.requestStop();
    });
    world.perform(&DownloadPages);
    const auto endedAt = std::chrono::steady_clock::now();
    ended = true;
    stopper.join();
    EXPECT_LT(endedAt - stoppedAt, 1s);
    EXPECT_EQ(world.files(),
              (std::map<std::string, std::string>{
                  {"/" + Code(1) + "/" + Code(1) + ".info.txt", Page(1, 4 * 1024)}}));
    EXPECT_TRUE(world.window.resultBox.value.ends_with("共下载文档1个"))
        << world.window.resultBox.value;
    const auto seen = far.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].connection, seen[0].connection);
}

}  // namespace
}  // namespace kestavel
