/*
 * Runs the DownloadPages command end to end against a local WorkshopServer. Each test stages
 * catalogue items and saved pages through the PagesTest fixture, sets what the server answers for
 * each item code and queues the answer to the confirmation dialog. It then checks the saved page
 * files, the result and progress box texts, the busy and event-pump counters, and the requests the
 * server recorded. Failures come from a body of three bytes or fewer, statuses 429, 500 and 503,
 * refused, stalled or dropped connections, or a missing item folder. Each failure is reported by
 * catalogue number and code.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "PagesTestSupport.h"
#include "WorkshopPage.h"
#include "WorkshopServer.h"
#include "app/ConcurrentFetches.h"
#include "pages/PageCommands.h"
#include "platform/HttpClient.h"
#include "support/ShortTimeouts.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;
using workshop::Answer;

class DownloadPagesTest : public test::PagesTest {
  protected:
    // The server member is built before this body runs, so its prefix is ready here. Fetch
    // addresses come from the prefix box, which a test can overwrite after construction to send
    // fetches elsewhere.
    DownloadPagesTest() { window.pagePrefix.value = server.pagePrefix(); }

    // The answer is queued before DownloadPages starts because the command asks for confirmation
    // first; run(false) makes that dialog return a refusal.
    void run(bool confirm = true) {
        window.dialogs.answers.push_back(confirm);
        DownloadPages(window.context);
    }
    // A plain body is served with the server's default answer; the Answer overload below also
    // carries a status, headers, a stall or a drop.
    void serve(const std::string& code, std::string body) { server.setPage(code, std::move(body)); }
    void serve(const std::string& code, Answer answer) { server.setPage(code, std::move(answer)); }
    // Builds an Answer that sets only the status and the body, leaving headers, stall and drop at
    // their defaults.
    static Answer Status(int status, std::string body) {
        Answer answer;
        answer.status = status;
        answer.body = std::move(body);
        return answer;
    }

    workshop::WorkshopServer server;
};

// A refused confirmation must leave everything untouched: no busy state, no request, no file, no
// progress text, and an unchanged result box.
TEST_F(DownloadPagesTest, AsksFirstAndCancelChangesNothing) {
    addItem("111");
    serve("111", "<html>page</html>");
    window.resultBox.value = "before";
    run(false);
    ASSERT_EQ(window.dialogs.asked.size(), 1u);
    EXPECT_EQ(window.dialogs.asked[0].kind, "confirm");
    EXPECT_EQ(window.dialogs.asked[0].title, "提示");
    EXPECT_EQ(window.dialogs.asked[0].text, kDownloadQuestion);
    // The question must open with six blanks, checked on its own in addition to the equality with
    // kDownloadQuestion above.
    EXPECT_EQ(window.dialogs.asked[0].text.substr(0, 6), "      ");
    EXPECT_EQ(window.busy.entered, 0);
    EXPECT_EQ(window.resultBox.value, "before");
    EXPECT_FALSE(PathExists(pagePath("111")));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(window.progressBox.history.empty());
}

// BuildItemPage produces a full item page, and the saved file must equal it byte for byte, so the
// body is stored without any change to line endings or encoding.
TEST_F(DownloadPagesTest, SavesTheBodyByteForByteAndReports) {
    addItem("3000000001");
    workshop::ItemPage item;
    item.id = "3000000001";
    const std::string page = workshop::BuildItemPage(item);
    serve("3000000001", page);
    run();
    EXPECT_EQ(ReadWholeFile(pagePath("3000000001")), page);
    // The result box gets two CRLFs before the summary, while the progress history holds one line
    // per fetched item followed by the same summary.
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载网页文档完成，共下载文档1个");
    EXPECT_EQ(window.progressBox.history,
              (std::vector<std::string>{"正在下载网页文档，序号：1，目录名：3000000001",
                                        "下载网页文档完成，共下载文档1个"}));
    EXPECT_EQ(window.busy.entered, 1);
    EXPECT_EQ(window.busy.left, 1);
    EXPECT_FALSE(window.busy.busy);
    EXPECT_FALSE(window.progressBox.visible);
    // Ticked "进度显示": 1 ms before the item, a wait for the fetch, 1000 ms at the end.
    EXPECT_EQ(window.pump.runs, (std::vector<int>{1, 1000}));
    EXPECT_GT(window.pump.waits, 0);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    // The target is the path part of the prefix with the code appended and nothing encoded.
    EXPECT_EQ(seen[0].target, "/sharedfiles/filedetails/?id=3000000001");
}

TEST_F(DownloadPagesTest, UntickedProgressNeitherShowsTheBoxNorPumpsBeforeItems) {
    addItem("1");
    addItem("2");
    serve("1", "page one");
    serve("2", "page two");
    window.showProgress.checked = false;
    run();
    // Events still run while the fetches are awaited.
    EXPECT_EQ(window.pump.runs, (std::vector<int>{1000}));
    EXPECT_GT(window.pump.waits, 0);
    EXPECT_FALSE(window.progressBox.visible);
    // Two item lines plus the summary make three.
    EXPECT_EQ(window.progressBox.history.size(), 3u);  // the texts are written all the same
}

// Items that already have a page file are never fetched. A run that fetches nothing still reports
// zero, and with no failures the result has no failure part.
TEST_F(DownloadPagesTest, NothingToFetchReportsZeroAndNoFailureReport) {
    addItem("1");
    addItem("2");
    savePage("1", "saved");
    savePage("2", "");  // an empty saved page is never fetched again either
    run();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载网页文档完成，共下载文档0个");
    EXPECT_EQ(window.progressBox.value, "下载网页文档完成，共下载文档0个");
    // The empty saved file is left as it was and is not deleted by the failure rule.
    EXPECT_EQ(ReadWholeFile(pagePath("2")), "");
}

TEST_F(DownloadPagesTest, AGoneItemIsSkippedAndNotCounted) {
    addItem("1");
    // addItem returns the item's catalogue number, used here to set that record's Gone field.
    const int gone = addItem("2");
    setField(gone, Field::Gone, true);
    serve("1", "page one");
    serve("2", "page two");
    run();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requestCount("/sharedfiles/filedetails/?id=2"), 0u);
    EXPECT_FALSE(PathExists(pagePath("2")));
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载网页文档完成，共下载文档1个");
}

// Sizes on either side of the rule: a 3-byte body counts as failed and its file is removed, while
// a 4-byte body is kept. Both count as downloads, so the total is 2.
TEST_F(DownloadPagesTest, ThreeBytesFailAndAreDeletedFourBytesStay) {
    addItem("3");
    addItem("4");
    serve("3", "abc");
    serve("4", "abcd");
    run();
    EXPECT_FALSE(PathExists(pagePath("3")));
    EXPECT_EQ(ReadWholeFile(pagePath("4")), "abcd");
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档2个"
              "\r\n\r\n其中下载失败1个，序号是：\r\n1\r\n\r\n编码是：\r\n3");
}

TEST_F(DownloadPagesTest, TheFailureReportForNumbersFiveAndNine) {
    for (int i = 1; i <= 9; ++i) {
        // Items 5 and 9 get codes of their own and no saved page. The other seven are saved
        // beforehand, so only two fetches happen, yet the report lists the catalogue numbers 5 and
        // 9 and not the fetch order 1 and 2.
        const std::string code = i == 5 ? "111" : i == 9 ? "222" : "c" + std::to_string(i);
        addItem(code);
        if (i != 5 && i != 9) savePage(code, "already here");
    }
    serve("111", "");
    serve("222", "xy");
    run();
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档2个"
              "\r\n\r\n其中下载失败2个，序号是：\r\n5，9\r\n\r\n编码是：\r\n111，222");
    EXPECT_FALSE(PathExists(pagePath("111")));
    EXPECT_FALSE(PathExists(pagePath("222")));
}

// The total counts every fetch made, failed ones included: three fetched, one of them failed.
TEST_F(DownloadPagesTest, TheFetchCountIncludesTheFailures) {
    addItem("a");
    addItem("b");
    addItem("c");
    serve("a", "page a");
    serve("b", "");
    serve("c", "page c");
    run();
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档3个"
              "\r\n\r\n其中下载失败1个，序号是：\r\n2\r\n\r\n编码是：\r\nb");
}

// Statuses 429, 503 and 500 count as failures and leave no file, while 404 falls under the size
// rule and is saved.
TEST_F(DownloadPagesTest, TooManyRequestsAndServerErrorsFailAndAreTriedAgain) {
    addItem("429");
    addItem("503");
    addItem("500");
    addItem("404");
    serve("429", Status(429, "<html>Too Many Requests, slow down</html>"));
    serve("503", Status(503, "<html>Service Unavailable</html>"));
    serve("500", Status(500, "<html>Internal Server Error</html>"));
    serve("404", Status(404, "<html>Not Found</html>"));
    run();
    EXPECT_FALSE(PathExists(pagePath("429")));
    EXPECT_FALSE(PathExists(pagePath("503")));
    EXPECT_FALSE(PathExists(pagePath("500")));
    // Any other status keeps the plain rule: the error page is saved (a dead page later).
    EXPECT_EQ(ReadWholeFile(pagePath("404")), "<html>Not Found</html>");
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档4个"
              "\r\n\r\n其中下载失败3个，序号是：\r\n1，2，3\r\n\r\n编码是：\r\n429，503，500");

    // The next run fetches the failed items again, and only those.
    serve("503", "<html>back</html>");
    // Cleared so the text checked after the second run comes from that run alone.
    window.resultBox.value.clear();
    run();
    EXPECT_EQ(ReadWholeFile(pagePath("503")), "<html>back</html>");
    // The 404 page was saved in the first run, so it is not asked again and its count stays at 1.
    EXPECT_EQ(server.requestCount("/sharedfiles/filedetails/?id=404"), 1u);
    // A 429 is asked once more after a rest, in each run.
    EXPECT_EQ(server.requestCount("/sharedfiles/filedetails/?id=429"), 4u);
    // The second run fetches only the three items without a file, 429, 503 and 500, and 503 now
    // succeeds. That leaves catalogue numbers 1 and 3 failed.
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档3个"
              "\r\n\r\n其中下载失败2个，序号是：\r\n1，3\r\n\r\n编码是：\r\n429，500");
}

TEST_F(DownloadPagesTest, ARestTheServerAsksForShowsInTheProgressBoxAndTheItemIsAskedAgain) {
    addItem("1");
    addItem("2");
    Answer busy = Status(429, "<html>Too Many Requests</html>");
    busy.headers = {{"Retry-After", "1"}};
    // setAnswers gives this target a sequence: first the 429 with Retry-After 1, then a 200 with
    // the page, so the second ask for item 1 succeeds.
    server.setAnswers("/sharedfiles/filedetails/?id=1", {busy, Status(200, "page one")});
    serve("2", "page two");
    // One fetch at a time, so item 2's line cannot appear between item 1's line and the rest
    // message.
    window.context.services.fetchesAtOnce = 1;
    run();
    EXPECT_EQ(ReadWholeFile(pagePath("1")), "page one");
    EXPECT_EQ(ReadWholeFile(pagePath("2")), "page two");
    EXPECT_EQ(window.resultBox.value, "\r\n\r\n下载网页文档完成，共下载文档2个");
    const std::vector<std::string>& lines = window.progressBox.history;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "正在下载网页文档，序号：1，目录名：1");
    EXPECT_EQ(lines[1], "服务器要求暂停下载，1秒后继续...");
    // When the rest is over before the second ask has ended, the item's line comes back.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i], lines[0]);
    EXPECT_EQ(lines[lines.size() - 2], "正在下载网页文档，序号：2，目录名：2");
    EXPECT_EQ(lines.back(), "下载网页文档完成，共下载文档2个");
}

TEST_F(DownloadPagesTest, AHostThatRefusesTheConnectionFailsEveryItem) {
    // The socket is bound to a loopback port but never listens, so connections to that port are
    // refused. Holding it open until after the run keeps the port from being taken by something
    // else.
    const int refusing = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(refusing, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(refusing, reinterpret_cast<sockaddr*>(&address), &length);
    window.pagePrefix.value = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                              "/sharedfiles/filedetails/?id=";
    addItem("1");
    addItem("2");
    const auto start = std::chrono::steady_clock::now();
    run();
    ::close(refusing);
    // A refused connection must fail at once rather than wait out a timeout, so both items finish
    // in under 3 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_FALSE(PathExists(pagePath("1")));
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档2个"
              "\r\n\r\n其中下载失败2个，序号是：\r\n1，2\r\n\r\n编码是：\r\n1，2");
}

// "stall" holds its body for 30 s and "drop" closes the connection partway through its body.
// Neither partial body may be saved, and "fine" still succeeds.
TEST_F(DownloadPagesTest, AStallingHostAndADroppedConnectionFail) {
    addItem("stall");
    addItem("drop");
    addItem("fine");
    Answer stall;
    stall.body = std::string(100000, 's');
    stall.stall = 30s;
    serve("stall", stall);
    Answer drop;
    drop.body = std::string(100000, 'd');
    drop.drop = true;
    serve("drop", drop);
    serve("fine", "<html>fine</html>");
    const auto start = std::chrono::steady_clock::now();
    run();
    // The stall lasts 30 s, so finishing under 15 s shows that the stalled fetch is abandoned
    // rather than waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_FALSE(PathExists(pagePath("stall")));
    EXPECT_FALSE(PathExists(pagePath("drop")));
    EXPECT_TRUE(PathExists(pagePath("fine")));
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档3个"
              "\r\n\r\n其中下载失败2个，序号是：\r\n1，2\r\n\r\n编码是：\r\nstall，drop");
}

// addItem with false leaves the item without its folder. The page is still fetched, as the request
// count shows, but it cannot be stored, so it counts as a failure.
TEST_F(DownloadPagesTest, AnItemWithoutItsFolderFails) {
    addItem("nofolder", false);
    serve("nofolder", "<html>a page</html>");
    run();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(window.resultBox.value,
              "\r\n\r\n下载网页文档完成，共下载文档1个"
              "\r\n\r\n其中下载失败1个，序号是：\r\n1\r\n\r\n编码是：\r\nnofolder");
}

// The list is reordered and one row is picked, yet fetches follow the catalogue's stored order,
// and picking does not narrow the run.
TEST_F(DownloadPagesTest, VisitsStoredOrderWhateverTheListShows) {
    addItem("first");
    addItem("second");
    addItem("third");
    fillList();
    window.list.reorderRows({2, 0, 1});
    window.list.setPicked(1, true);
    serve("first", "1111");
    serve("second", "2222");
    serve("third", "3333");
    // One at a time, so the server sees the order the fetches start in.
    window.context.services.fetchesAtOnce = 1;
    run();
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, "/sharedfiles/filedetails/?id=first");
    EXPECT_EQ(seen[1].target, "/sharedfiles/filedetails/?id=second");
    EXPECT_EQ(seen[2].target, "/sharedfiles/filedetails/?id=third");
}

// Only the prefix box is changed after construction. The fixture's server seeing no request shows
// that the prefix is read from the box when the command runs.
TEST_F(DownloadPagesTest, TheSettingsAreReadFromTheirBoxes) {
    addItem("1");
    workshop::WorkshopServer other;
    other.setPage("1", std::string("from the other server"));
    window.pagePrefix.value = other.pagePrefix();
    run();
    EXPECT_EQ(ReadWholeFile(pagePath("1")), "from the other server");
    EXPECT_EQ(server.requestCount(), 0u);
}

// Without a catalogue, the command still asks for confirmation and then shows a message, which
// makes two dialogs. Busy entries and exits stay balanced and nothing is written to the result
// box.
TEST_F(DownloadPagesTest, AMissingCatalogueIsReported) {
    DeleteFile(CataloguePath(runDirectory));
    run();
    ASSERT_EQ(window.dialogs.asked.size(), 2u);
    EXPECT_EQ(window.dialogs.asked[1].kind, "message");
    EXPECT_EQ(window.busy.entered, window.busy.left);
    EXPECT_EQ(window.resultBox.value, "");
}

}  // namespace
}  // namespace kestavel
