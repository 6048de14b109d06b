/*
 * Drives HttpClient against local test servers. It checks what a get returns, which requests and
 * connections reach the server, and how time-outs, stops, pauses, size caps and content codings
 * end a fetch. Most tests use the fixture's WorkshopServer and a client built from
 * test::ShortTimeouts, scripting answers per path with setPage or setAnswer before fetching.
 * Connection tests build their own WorkshopServer with a Distance, or a BareServer, and count
 * connections. A FetchPause shared through setPause and a stop check set with setStopCheck are the
 * two ways a test cuts into a fetch from outside; timing tests bound elapsed steady_clock time
 * from one or both sides.
 */
#include "BareServer.h"
#include "BodyEncodings.h"
#include "platform/FetchPause.h"
#include "platform/HttpClient.h"
#include "support/ShortTimeouts.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WorkshopServer.h"

namespace kestavel {
namespace {

using namespace std::chrono_literals;
using workshop::Answer;
using workshop::BareServer;
using workshop::BodyEncoding;
using workshop::Distance;
using workshop::WorkshopServer;

// Builds an Answer with only a body; its other fields keep Answer's defaults, which the tests
// below receive as status 200.
Answer Body(std::string body) {
    Answer answer;
    answer.body = std::move(body);
    return answer;
}

// A port on 127.0.0.1 that is bound but never listens: connecting to it is refused at once.
class RefusingPort {
  public:
    RefusingPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back. The socket is
        // bound but never listens, so a connect is turned away at once instead of timing out.
        address.sin_port = 0;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // The port is refused only while this object lives; after close it may be taken by someone
    // else.
    ~RefusingPort() { ::close(socket_); }
    int port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

// Each test gets a new server and client, so answers, request counts and kept connections do not
// carry over between tests.
class HttpClientTest : public ::testing::Test {
  protected:
    WorkshopServer server;
    HttpClient client{test::ShortTimeouts()};
};

TEST_F(HttpClientTest, GetsTheBodyAndStatusWithThePagesHeaders) {
    ASSERT_TRUE(server.listening());
    server.setPage("1", std::string("<html>page one</html>"));
    // pagePrefix ends in the page query, so the id 1 arrives as ?id=1, as the target check below
    // shows.
    auto response = client.get(server.pagePrefix() + "1");
    ASSERT_TRUE(response) << client.lastError();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "<html>page one</html>");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/sharedfiles/filedetails/?id=1");
    // The headers must match exactly. Accept-Encoding lists the four codings that
    // ACompressedBodyIsDecodedWholeOrGivesNothing covers.
    EXPECT_EQ(seen[0].userAgent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
    EXPECT_EQ(seen[0].accept, "*/*");
    EXPECT_EQ(seen[0].acceptEncoding, "gzip, deflate, br, zstd");
    EXPECT_EQ(seen[0].version, "HTTP/1.1");
}

TEST_F(HttpClientTest, AnErrorStatusStillGivesItsBody) {
    Answer answer;
    answer.status = 503;
    answer.body = "Service Unavailable";
    server.setPage("2", answer);
    auto response = client.get(server.pagePrefix() + "2");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 503);
    EXPECT_EQ(response->body, "Service Unavailable");
    // A path with no answer set gets 404 from the server, which is still a response, not a
    // failure.
    auto missing = client.get(server.base() + "/nothing/here");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(HttpClientTest, FollowsUpToFiveRedirects) {
    server.setAnswer("/final", Body("arrived"));
    // Builds the chain hop6 to hop5 and so on down to hop1, which redirects to /final, so fetching
    // hopN takes N redirects.
    for (int i = 1; i <= 6; ++i) {
        Answer hop;
        hop.redirect =
            i == 1 ? server.base() + "/final" : server.base() + "/hop" + std::to_string(i - 1);
        server.setAnswer("/hop" + std::to_string(i), hop);
    }
    auto five = client.get(server.base() + "/hop5");
    ASSERT_TRUE(five) << client.lastError();
    EXPECT_EQ(five->body, "arrived");
    // Six redirects are one past the limit, so the fetch gives nothing rather than the last
    // redirect.
    EXPECT_FALSE(client.get(server.base() + "/hop6"));
}

TEST_F(HttpClientTest, NeverLeavesHttpAndHttps) {
    // Redirects to other schemes and direct requests for them both give nothing, and so does an
    // empty URL.
    Answer toFile;
    toFile.redirect = "file:///etc/passwd";
    server.setAnswer("/to-file", toFile);
    EXPECT_FALSE(client.get(server.base() + "/to-file"));
    Answer toFtp;
    toFtp.redirect = "ftp://127.0.0.1/file";
    server.setAnswer("/to-ftp", toFtp);
    EXPECT_FALSE(client.get(server.base() + "/to-ftp"));
    EXPECT_FALSE(client.get("file:///etc/passwd"));
    EXPECT_FALSE(client.get("dict://127.0.0.1/x"));
    EXPECT_FALSE(client.get(""));
}

TEST_F(HttpClientTest, ARefusedConnectionGivesNothingAtOnce) {
    // A refusal must end the fetch without waiting out any time-out, which the 1.5 s bound checks.
    RefusingPort refusing;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.get("http://127.0.0.1:" + std::to_string(refusing.port()) + "/x"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST_F(HttpClientTest, AStalledTransferGivesNothingAfterTheStallTime) {
    Answer stall;
    // The stall far outlasts the test's bounds, so only the client's low-speed rule can end the
    // fetch; the 900 ms floor shows it waited about the stall time rather than giving up at once.
    stall.body = std::string(20000, 's');
    stall.stall = 20s;
    server.setPage("stall", stall);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.get(server.pagePrefix() + "stall"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 900ms);
    // curl measures the speed over its last few seconds, so a stall after data shows late.
    EXPECT_LT(took, 10s);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersHitsTheStallTime) {
    Answer silent;
    silent.body = "late";
    // The server waits 20 s before it answers at all, so the fetch must be ended by the stall rule
    // within 6 s.
    silent.delay = 20s;
    server.setPage("silent", silent);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.get(server.pagePrefix() + "silent"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
}

TEST_F(HttpClientTest, TheTotalTimeoutBoundsTheFetch) {
    HttpOptions options = test::ShortTimeouts();
    options.stallBytesPerSecond = 0;  // no stall rule: only the total time-out ends it
    options.totalTimeout = 700ms;
    HttpClient bounded(options);
    Answer slow;
    slow.body = "late";
    // The 5 s delay outlasts the 700 ms total, and the 3 s bound shows the total time-out ended
    // the fetch.
    slow.delay = 5s;
    server.setPage("slow", slow);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bounded.get(server.pagePrefix() + "slow"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(HttpClientTest, ADelayWithinTheTimeOutsIsWaitedFor) {
    Answer late;
    late.body = "worth the wait";
    // 300 ms is inside every short time-out, so the client waits and gets the body.
    late.delay = 300ms;
    server.setPage("late", late);
    auto response = client.get(server.pagePrefix() + "late");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "worth the wait");
}

TEST_F(HttpClientTest, ADroppedConnectionGivesNothing) {
    Answer drop;
    drop.body = std::string(50000, 'd');
    // A connection dropped before the body is whole gives nothing, not the part that came.
    drop.drop = true;
    server.setPage("drop", drop);
    EXPECT_FALSE(client.get(server.pagePrefix() + "drop"));
}

TEST_F(HttpClientTest, ABodyPastTheCapGivesNothing) {
    HttpOptions options = test::ShortTimeouts();
    options.maxBodyBytes = 1000;
    HttpClient capped(options);
    // Traced: 1000 bytes equals the cap and is kept, while 1001 is one past it and fails. Chunked
    // bodies carry no length up front and are checked too: 20000 bytes fails and 900 passes.
    server.setAnswer("/exact", Body(std::string(1000, 'e')));
    server.setAnswer("/over", Body(std::string(1001, 'o')));
    Answer chunked;
    chunked.body = std::string(20000, 'c');
    chunked.chunked = true;
    server.setAnswer("/chunked-over", chunked);
    chunked.body = std::string(900, 'c');
    server.setAnswer("/chunked-under", chunked);

    auto exact = capped.get(server.base() + "/exact");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->body.size(), 1000u);
    EXPECT_FALSE(capped.get(server.base() + "/over"));
    EXPECT_FALSE(capped.get(server.base() + "/chunked-over"));
    auto under = capped.get(server.base() + "/chunked-under");
    ASSERT_TRUE(under);
    EXPECT_EQ(under->body, std::string(900, 'c'));
}

// A refusal page with an optional Retry-After header; an empty retryAfter sends no header at all.
Answer Refusal(int status, std::string retryAfter) {
    Answer answer;
    answer.status = status;
    answer.body = "<html>busy</html>";
    if (!retryAfter.empty()) answer.headers = {{"Retry-After", std::move(retryAfter)}};
    return answer;
}

// A client with a pause is polite: a rest asked for pauses every client sharing the pause, and
// a failed answer that asked for it is asked once more after it.
TEST_F(HttpClientTest, AnAnswerThatAsksForARestPausesAndAFailedOneIsAskedOnceMore) {
    // A Retry-After given as an HTTP date well past now, so the wait it asks for exceeds the cap.
    const std::string inADay = "Wed, 21 Oct 2099 07:28:00 GMT";
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::size_t requests;
        long status;
        // What is left of the pause once the fetch has returned, in seconds.
        int leftAtLeast;
        int leftAtMost;
    };
    // Traced from the cases: a 429, with or without Retry-After, and a 503 with it are waited out
    // and asked once more. That makes two requests, and the second answer is returned. A 429 that
    // comes again is returned as it is, with up to a second of pause left. A 503 without the
    // header is taken at once. A 200 with Retry-After is kept and only sets the pause, capped at
    // 60 s; a value that is neither number nor date sets none.
    const std::vector<Case> cases = {
        {"429, Retry-After: 1, then a page", {Refusal(429, "1"), Body("page")}, 2, 200, 0, 0},
        {"429 without Retry-After", {Refusal(429, ""), Body("page")}, 2, 200, 0, 0},
        {"429 twice", {Refusal(429, "1")}, 2, 429, 0, 1},
        {"503 with Retry-After", {Refusal(503, "1"), Body("page")}, 2, 200, 0, 0},
        {"503 without Retry-After is no request to rest", {Refusal(503, "")}, 1, 503, 0, 0},
        {"a page with Retry-After: 120 is kept, the rest capped",
         {Refusal(200, "120"), Body("never")},
         1,
         200,
         59,
         60},
        {"Retry-After as a far date", {Refusal(200, inADay)}, 1, 200, 59, 60},
        {"Retry-After that is no number", {Refusal(200, "soon")}, 1, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with fresh answers and a fresh pause, so a pause left by the previous
        // case cannot slow this one.
        server.clearAnswers();
        server.setAnswers("/busy", c.answers);
        FetchPause pause;
        client.setPause(&pause);
        // Requests are counted from here, so earlier cases do not add to this one.
        const auto before = server.requestCount();
        const auto answer = client.get(server.base() + "/busy");
        ASSERT_TRUE(answer) << client.lastError();
        EXPECT_EQ(server.requestCount() - before, c.requests);
        EXPECT_EQ(answer->status, c.status);
        // remaining is cut to whole seconds, so a pause just under 60 s reads 59, hence the ranges
        // in the cases.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(pause.remaining());
        EXPECT_GE(left.count(), c.leftAtLeast);
        EXPECT_LE(left.count(), c.leftAtMost);
    }
}

TEST_F(HttpClientTest, APauseIsWaitedForAndAStopEndsTheWait) {
    server.setAnswer("/page", Body("page"));
    FetchPause pause;
    client.setPause(&pause);
    // A pause set before the fetch is waited out first; the 250 ms check leaves room for clock
    // granularity below the 300 ms asked for.
    pause.pauseFor(300ms);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.get(server.base() + "/page"));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);

    // With a 60 s pause and a stop check that is always true, the fetch gives nothing and sends no
    // request, so the count stays at the one from above.
    pause.pauseFor(60s);
    client.setStopCheck([] { return true; });
    EXPECT_FALSE(client.get(server.base() + "/page"));
    EXPECT_EQ(server.requestCount(), 1u);
}

// A window closed or a SIGTERM during a fetch from a silent server ends it within a second.
TEST_F(HttpClientTest, AStopEndsAFetchFromASilentServerWithinASecond) {
    Answer silent = Body("late");
    silent.delay = 20s;
    server.setAnswer("/silent", silent);
    const auto started = std::chrono::steady_clock::now();
    // The stop check turns true after 300 ms; the 1300 ms bound shows the client checks it often
    // enough to end within a second after that.
    client.setStopCheck([&] { return std::chrono::steady_clock::now() - started > 300ms; });
    EXPECT_FALSE(client.get(server.base() + "/silent"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1300ms);
}

TEST_F(HttpClientTest, WithoutAPauseA429IsAnsweredAsItCame) {
    // Without setPause the client neither waits nor retries: the 429 comes back after one request,
    // with retryAfter read as 1 s.
    server.setAnswers("/busy", {Refusal(429, "1"), Body("page")});
    const auto answer = client.get(server.base() + "/busy");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 429);
    EXPECT_EQ(answer->retryAfter, 1s);
    EXPECT_EQ(server.requestCount(), 1u);
}

// A body of text that compresses, as a page does, and that tells its own bytes apart.
std::string TextBody(std::size_t size) {
    // Numbered lines keep each stretch of bytes distinct, while the shared markup compresses well;
    // the last line is cut to give the exact size.
    std::string body;
    for (std::size_t line = 0; body.size() < size; ++line) {
        body += "<div class=\"line\">line " + std::to_string(line) + " of the page</div>\r\n";
    }
    body.resize(size);
    return body;
}

TEST(HttpClientConnections, OneConnectionCarriesEveryFetchOfAClient) {
    WorkshopServer far(Distance{});
    far.setAnswer("/page", Body(TextBody(20000)));
    far.setAnswer("/final", Body("arrived"));
    Answer hop;
    hop.redirect = far.base() + "/final";
    far.setAnswer("/hop", hop);
    far.setAnswer("/error", Refusal(500, ""));
    {
        // The client is scoped, so it is gone before the counts are read.
        HttpClient client(test::ShortTimeouts());
        // Each round fetches four paths, one of them a redirect that costs a second request, so
        // five rounds make 25 requests. All of them go over one connection, the 500 and the 404
        // included.
        for (int round = 0; round < 5; ++round) {
            for (const char* target : {"/page", "/hop", "/error", "/missing"}) {
                ASSERT_TRUE(client.get(far.base() + target))
                    << target << ": " << client.lastError();
            }
        }
    }
    EXPECT_EQ(far.requestCount(), 25u);  // the redirects' second requests included
    EXPECT_EQ(far.connectionCount(), 1u);

    // Today's way, for comparison: a connection of its own for every request.
    HttpOptions options = test::ShortTimeouts();
    // With reuse off, each of the three fetches opens its own connection, giving 1 + 3 = 4.
    options.reuseConnections = false;
    HttpClient fresh(options);
    for (int fetch = 0; fetch < 3; ++fetch) ASSERT_TRUE(fresh.get(far.base() + "/page"));
    EXPECT_EQ(far.connectionCount(), 4u);
}

// However the server ends a connection, the client opens a new one for its next fetch and every
// fetch gives its whole body.
TEST_F(HttpClientTest, AConnectionTheServerClosesIsOpenedAgainAndNoFetchFails) {
    const std::string body = TextBody(100000);
    struct Case {
        const char* name;
        std::function<std::string()> base;  // the server to fetch from, set up
        std::function<std::size_t()> connections;
        int fetches;
        std::size_t connectionsWanted;
        // A wait before every fetch after the first, long enough for an idle limit to close the
        // connection.
        std::chrono::milliseconds idleBetween{0};
    };
    Answer closing = Body(body);
    closing.headers = {{"Connection", "close"}};
    WorkshopServer closes;
    closes.setAnswer("/page", closing);
    server.setAnswer("/page", Body(body));
    // Each BareServer answers in the manner given with the same body, and counts its connections
    // for the cases.
    BareServer http10(BareServer::Manner::Http10, body);
    BareServer atNext(BareServer::Manner::ClosesAtTheNextRequest, body);
    // Traced: Connection: close gives one connection per fetch, 4 in all. A server that closes
    // after five answers serves 12 fetches on 3 connections (5, 5, 2). An idle close after one
    // second, with 1.5 s waits, costs 2 connections for 2 fetches. The HTTP/1.0 server and the one
    // that closes when the next request comes each cost a connection per fetch.
    const std::vector<Case> cases = {
        {"Connection: close on every answer", [&] { return closes.base(); },
         [&] { return closes.connectionCount(); }, 4, 4},
        {"closed after its fifth answer", [&] { return server.base(); },
         [&] { return server.connectionCount(); }, 12, 3},
        {"closed when idle for a second", [&] { return server.base(); },
         [&] { return server.connectionCount(); }, 2, 2, 1500ms},
        {"an HTTP/1.0 server, the body ended by the close", [&] { return http10.base(); },
         [&] { return http10.connectionCount(); }, 3, 3},
        {"closed unanswered when the next request comes", [&] { return atNext.base(); },
         [&] { return atNext.connectionCount(); }, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, so no connection is kept from the case before.
        HttpClient fresh(test::ShortTimeouts());
        // Counts are read before and after, because the fixture's server is shared by two cases.
        const std::size_t before = c.connections();
        for (int fetch = 0; fetch < c.fetches; ++fetch) {
            if (fetch > 0) std::this_thread::sleep_for(c.idleBetween);
            const auto response = fresh.get(c.base() + "/page");
            ASSERT_TRUE(response) << "fetch " << fetch << ": " << fresh.lastError();
            EXPECT_EQ(response->status, 200);
            EXPECT_EQ(response->body, body);
        }
        EXPECT_EQ(c.connections() - before, c.connectionsWanted);
    }
    // Four fetches got four answers, so each request the server closed unanswered was sent again
    // and answered on a new connection.
    EXPECT_EQ(atNext.answerCount(), 4u);
}

Answer Encoded(BodyEncoding encoding, std::string bytes) {
    Answer answer = Body(std::move(bytes));
    // Sets only the Content-Encoding header, with the coding's name as the server spells it.
    answer.headers = {{"Content-Encoding", std::string(workshop::EncodingName(encoding))}};
    return answer;
}

// A compressed body comes back byte for byte as sent before it was compressed; one that does not
// decode to its end is no body at all.
TEST_F(HttpClientTest, ACompressedBodyIsDecodedWholeOrGivesNothing) {
    const std::string page = TextBody(60000);
    for (const BodyEncoding encoding :
         {BodyEncoding::Gzip, BodyEncoding::Deflate, BodyEncoding::Brotli, BodyEncoding::Zstd}) {
        const std::string name(workshop::EncodingName(encoding));
        SCOPED_TRACE(name);
        const std::string encoded = workshop::Encode(encoding, page);
        ASSERT_FALSE(encoded.empty());
        // The page must shrink to under a quarter of its size, so the check shows the body really
        // went over the wire encoded.
        ASSERT_LT(encoded.size(), page.size() / 4);
        Answer chunked = Encoded(encoding, encoded);
        chunked.chunked = true;
        // An encoded body on an error status is still decoded and returned with its status.
        Answer error = Encoded(encoding, workshop::Encode(encoding, "<html>gone</html>"));
        error.status = 404;
        server.clearAnswers();
        server.setAnswer("/whole", Encoded(encoding, encoded));
        server.setAnswer("/chunked", chunked);
        server.setAnswer("/error", error);
        // The broken bodies are cut in half, missing their last 4 bytes, followed by junk after
        // the end, or plain text labelled as the coding. Each must give nothing, with lastError
        // naming the coding.
        server.setAnswer("/cut", Encoded(encoding, encoded.substr(0, encoded.size() / 2)));
        server.setAnswer("/no-end", Encoded(encoding, encoded.substr(0, encoded.size() - 4)));
        server.setAnswer("/trailing", Encoded(encoding, encoded + "junk after the end"));
        server.setAnswer("/garbage", Encoded(encoding, TextBody(3000)));

        for (const char* whole : {"/whole", "/chunked"}) {
            const auto response = client.get(server.base() + whole);
            ASSERT_TRUE(response) << whole << ": " << client.lastError();
            EXPECT_EQ(response->body, page) << whole;
        }
        const auto error404 = client.get(server.base() + "/error");
        ASSERT_TRUE(error404);
        EXPECT_EQ(error404->status, 404);
        EXPECT_EQ(error404->body, "<html>gone</html>");
        for (const char* broken : {"/cut", "/no-end", "/trailing", "/garbage"}) {
            EXPECT_FALSE(client.get(server.base() + broken)) << broken;
            EXPECT_NE(client.lastError().find(name), std::string::npos) << client.lastError();
        }
    }
}

TEST_F(HttpClientTest, CodingsBeyondOneKnownAreRefusedAndIdentityIsTakenAsItStands) {
    const std::string gzipped = workshop::Encode(BodyEncoding::Gzip, "<html>page</html>");
    // Two gzip members in a row are one body, as gzip itself reads them.
    const std::string twoMembers = workshop::Encode(BodyEncoding::Gzip, "<html>first") +
                                   workshop::Encode(BodyEncoding::Gzip, " second</html>");
    struct Case {
        const char* coding;
        std::string body;
        std::optional<std::string> wanted;
    };
    // Coding names match regardless of case and surrounding spaces, and x-gzip counts as gzip; an
    // unknown coding or a second coding in the list gives nothing.
    const std::vector<Case> cases = {
        {"identity", "<html>plain</html>", "<html>plain</html>"},
        {" GZIP ", gzipped, "<html>page</html>"},
        {"x-gzip", gzipped, "<html>page</html>"},
        {"gzip", twoMembers, "<html>first second</html>"},
        {"compress", gzipped, std::nullopt},
        {"gzip, gzip", gzipped, std::nullopt},
        {"gzip", "", ""},  // an empty body has nothing to decode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coding);
        Answer answer = Body(c.body);
        answer.headers = {{"Content-Encoding", c.coding}};
        server.setAnswer("/coded", answer);
        const auto response = client.get(server.base() + "/coded");
        // Whether a response came must match whether a body was wanted; the body is compared only
        // when one came.
        ASSERT_EQ(response.has_value(), c.wanted.has_value()) << client.lastError();
        if (response) {
            EXPECT_EQ(response->body, *c.wanted);
        }
    }
}

// The cap holds the decoded body: a small compressed answer that grows past it gives nothing,
// however little came over the wire.
TEST_F(HttpClientTest, TheSizeCapCountsDecodedBytes) {
    HttpOptions options = test::ShortTimeouts();
    options.maxBodyBytes = 1000;
    HttpClient capped(options);
    for (const BodyEncoding encoding :
         {BodyEncoding::Gzip, BodyEncoding::Brotli, BodyEncoding::Zstd}) {
        SCOPED_TRACE(workshop::EncodingName(encoding));
        server.setAnswer("/exact",
                         Encoded(encoding, workshop::Encode(encoding, std::string(1000, 'e'))));
        server.setAnswer("/over",
                         Encoded(encoding, workshop::Encode(encoding, std::string(1001, 'o'))));
        // 50 MB of zeros comes over the wire as a small answer, so only a cap on the decoded bytes
        // can catch it.
        server.setAnswer(
            "/bomb", Encoded(encoding, workshop::Encode(encoding, std::string(50'000'000, '\0'))));
        const auto exact = capped.get(server.base() + "/exact");
        ASSERT_TRUE(exact) << capped.lastError();
        EXPECT_EQ(exact->body, std::string(1000, 'e'));
        EXPECT_FALSE(capped.get(server.base() + "/over"));
        // lastError is compared word for word, so the same message covers a body just past the cap
        // and one far past it.
        EXPECT_EQ(capped.lastError(), "the body passed the size cap");
        EXPECT_FALSE(capped.get(server.base() + "/bomb"));
        EXPECT_EQ(capped.lastError(), "the body passed the size cap");
    }
}

// The far server gzips what a client accepts; a client that asks for the body as it stands gets
// it so, and both get the same bytes.
TEST(HttpClientConnections, ACompressedAndAPlainFetchGiveTheSameBytes) {
    // This far server compresses its answers with gzip when the request allows it, and each seen
    // request records whether it was gzipped.
    WorkshopServer far(Distance{.gzip = true});
    HttpClient client(test::ShortTimeouts());
    const std::string page = TextBody(150000);
    far.setAnswer("/page", Body(page));
    HttpOptions plainOptions = test::ShortTimeouts();
    // With acceptCompressed off, the request carries an empty Accept-Encoding, so the server sends
    // the page as it stands.
    plainOptions.acceptCompressed = false;
    HttpClient plain(plainOptions);
    const auto compressed = client.get(far.base() + "/page");
    const auto asItStands = plain.get(far.base() + "/page");
    ASSERT_TRUE(compressed) << client.lastError();
    ASSERT_TRUE(asItStands) << plain.lastError();
    EXPECT_EQ(compressed->body, page);
    EXPECT_EQ(asItStands->body, page);
    const auto seen = far.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].gzipped);
    EXPECT_FALSE(seen[1].gzipped);
    EXPECT_EQ(seen[1].acceptEncoding, "");
}

// A stop in the middle of a slow body on a connection kept from an earlier fetch ends the fetch
// within a second; the next fetch opens a new connection.
TEST(HttpClientConnections, AStopDuringAFetchOnAKeptConnectionEndsItWithinASecond) {
    // At 100,000 bytes a second the 2,000,000-byte body would take about 20 s, so only the stop at
    // 400 ms can end it in time.
    WorkshopServer far(Distance{.roundTrip = 20ms, .bytesPerSecond = 100'000});
    HttpClient client(test::ShortTimeouts());
    far.setAnswer("/small", Body("small"));
    far.setAnswer("/slow", Body(std::string(2'000'000, 's')));
    // A first small fetch leaves a connection kept open for the slow one.
    ASSERT_TRUE(client.get(far.base() + "/small"));
    const auto started = std::chrono::steady_clock::now();
    client.setStopCheck([&] { return std::chrono::steady_clock::now() - started > 400ms; });
    EXPECT_FALSE(client.get(far.base() + "/slow"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1400ms);
    // Clearing the stop check lets the next fetch run, and it must open a new connection rather
    // than reuse the one the stopped fetch left mid-body.
    client.setStopCheck({});
    const auto after = client.get(far.base() + "/small");
    ASSERT_TRUE(after) << client.lastError();
    EXPECT_EQ(after->body, "small");
    const auto seen = far.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].connection, seen[0].connection);  // the slow fetch went on the kept one
    EXPECT_NE(seen[2].connection, seen[1].connection);
}

TEST(HttpClientDefaults, AreMeantForRealUse) {
    // ShortTimeouts changes these values for the other tests; this test pins the values a client
    // starts from when built with plain HttpOptions.
    const HttpOptions options;
    EXPECT_EQ(options.maxBodyBytes, 32u * 1024 * 1024);
    EXPECT_EQ(options.maxRedirects, 5);
    EXPECT_EQ(options.userAgent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
    EXPECT_GE(options.connectTimeout, 5000ms);
    EXPECT_GE(options.stallTime, 10s);
    EXPECT_TRUE(options.reuseConnections);
    EXPECT_TRUE(options.acceptCompressed);
}

}  // namespace
}  // namespace kestavel
