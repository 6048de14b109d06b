#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/BodyDecoder.h"
#include "platform/FetchPause.h"

namespace kestavel {
namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the headers of the last response said that the fetch needs.
struct ResponseHeaders {
    std::chrono::seconds retryAfter{0};
    std::string contentEncoding;
};

// Takes the body as it arrives, decoding it when the response says it is encoded, and holds it
// under the cap.
struct Receiver {
    enum class Fault { None, PastCap, UnknownCoding, Corrupt };

    CURL* curl;
    std::string* body;
    std::size_t cap;
    const ResponseHeaders* headers;
    std::unique_ptr<BodyDecoder> decoder;
    bool started = false;
    Fault fault = Fault::None;

    // False when the body is past the cap before it comes: a declared length of a plain body.
    bool start() {
        started = true;
        if (!IsIdentityCoding(headers->contentEncoding)) {
            decoder = BodyDecoder::forCoding(headers->contentEncoding);
            if (!decoder) fault = Fault::UnknownCoding;
            return decoder != nullptr;
        }
        curl_off_t declared = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (declared > 0 && static_cast<std::uint64_t>(declared) > cap) fault = Fault::PastCap;
        return fault == Fault::None;
    }
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* receiver = static_cast<Receiver*>(user);
    const std::size_t bytes = size * count;
    // Any other count than the one given aborts the transfer.
    constexpr std::size_t kAbort = 0;
    if (bytes == 0) return 0;
    if (!receiver->started && !receiver->start()) return kAbort;
    if (receiver->decoder) {
        switch (receiver->decoder->decode({data, bytes}, *receiver->body, receiver->cap)) {
            case BodyDecoder::Status::Fine:
                return bytes;
            case BodyDecoder::Status::PastCap:
                receiver->fault = Receiver::Fault::PastCap;
                return kAbort;
            case BodyDecoder::Status::Corrupt:
                receiver->fault = Receiver::Fault::Corrupt;
                return kAbort;
        }
    }
    if (bytes > receiver->cap - receiver->body->size()) {
        receiver->fault = Receiver::Fault::PastCap;
        return kAbort;
    }
    receiver->body->append(data, bytes);
    return bytes;
}

// The Retry-After header of the last response: a count of seconds or an HTTP date.
std::chrono::seconds ParseRetryAfter(std::string value) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
        value.pop_back();
    }
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return std::chrono::seconds{0};
    value.erase(0, first);
    if (std::all_of(value.begin(), value.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        // Anything past a day is as good as a day: the caller caps it far below.
        if (value.size() > 5) return std::chrono::seconds{86400};
        return std::chrono::seconds{std::stol(value)};
    }
    const std::time_t date = curl_getdate(value.c_str(), nullptr);
    if (date < 0) return std::chrono::seconds{0};
    return std::chrono::seconds{std::max<std::time_t>(date - std::time(nullptr), 0)};
}

// The value of a header line when it carries the header named (lower case, with its colon).
std::optional<std::string_view> HeaderValue(std::string_view line, std::string_view name) {
    if (line.size() < name.size() ||
        !std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        return std::nullopt;
    }
    std::string_view value = line.substr(name.size());
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
        value.remove_suffix(1);
    }
    return value;
}

std::size_t ReceiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<ResponseHeaders*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after a redirect or a 100 Continue): only the last one counts.
        *headers = ResponseHeaders{};
    } else if (const auto retryAfter = HeaderValue(line, "retry-after:")) {
        headers->retryAfter = ParseRetryAfter(std::string(*retryAfter));
    } else if (const auto coding = HeaderValue(line, "content-encoding:")) {
        // Several headers are codings laid over each other, which no decoder takes.
        if (!headers->contentEncoding.empty()) headers->contentEncoding += ",";
        headers->contentEncoding += *coding;
    }
    return bytes;
}

// The rest an answer asks for: what its Retry-After says, capped, or the rest of a bare 429.
std::chrono::milliseconds RestAsked(const HttpResponse& response, const HttpOptions& options) {
    if (response.retryAfter.count() > 0) {
        return std::min(response.retryAfter, HttpClient::kLongestPause);
    }
    if (response.status == 429) return options.restWithoutRetryAfter;
    return std::chrono::milliseconds{0};
}

// How long a fetch waits on its sockets before it asks the stop check again.
constexpr int kStopLookMilliseconds = 100;

long Milliseconds(std::chrono::milliseconds value) {
    return static_cast<long>(value.count());
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
    InitialiseCurlOnce();
    handle_ = curl_easy_init();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    // The TLS library keeps state for each thread that used it until the thread ends; a pool
    // thread outlives its client, and may outlive the library's own clean-up at exit.
    OPENSSL_thread_stop();
}

int HttpClient::perform() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* curl = static_cast<CURL*>(handle_);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
    // The transfer is driven here rather than inside libcurl, which asks a progress callback
    // only about once a second while a server is silent: a stop is seen within a tenth of that.
    CURLcode result = CURLE_RECV_ERROR;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running == 0) break;
        if (stop_ && stop_()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kStopLookMilliseconds, nullptr) != CURLM_OK) break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
}

std::optional<HttpResponse> HttpClient::get(const std::string& url) {
    auto response = fetch(url);
    if (!pause_ || !response) return response;
    const auto rest = RestAsked(*response, options_);
    if (rest.count() == 0) return response;
    pause_->pauseFor(rest);
    if (response->succeeded()) return response;
    // Asked once more after the rest; a second refusal stands, and pauses the others again.
    response = fetch(url);
    if (response) pause_->pauseFor(RestAsked(*response, options_));
    return response;
}

std::optional<HttpResponse> HttpClient::fetch(const std::string& url) {
    lastError_.clear();
    if (pause_ && !pause_->waitOver(stop_)) {
        lastError_ = "stopped during the pause the server asked for";
        return std::nullopt;
    }
    CURL* curl = static_cast<CURL*>(handle_);
    if (!curl || !multi_) {
        lastError_ = "libcurl could not be set up";
        return std::nullopt;
    }
    // A reset keeps the connection and name caches but forgets every option of the last fetch.
    curl_easy_reset(curl);

    HttpResponse response;
    ResponseHeaders responseHeaders;
    Receiver receiver{curl, &response.body, options_.maxBodyBytes, &responseHeaders, nullptr};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    if (options_.acceptCompressed) {
        headers = curl_slist_append(
            headers, ("Accept-Encoding: " + std::string(BodyDecoder::kAcceptEncoding)).c_str());
    }

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.userAgent.c_str());
    // The receiver decodes, so that a cut encoded stream is never taken for a whole body.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    if (!options_.reuseConnections) {
        curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

    // Only web addresses, on the first request and on every redirect: a page can never make
    // the program read a local file or speak another protocol.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options_.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));

    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);

    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options_.connectTimeout));
    if (options_.stallBytesPerSecond > 0 && options_.stallTime.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options_.stallBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(options_.stallTime.count()));
    }
    if (options_.totalTimeout.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(options_.totalTimeout));
    }

    // The cap counts decoded bytes, so the receiver holds it (a declared length of a plain
    // body fails before the body comes).
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReceiveHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &responseHeaders);

    const auto result = static_cast<CURLcode>(perform());
    curl_slist_free_all(headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);

    if (receiver.fault == Receiver::Fault::None && result == CURLE_OK && receiver.decoder &&
        !receiver.decoder->complete()) {
        receiver.fault = Receiver::Fault::Corrupt;
    }
    switch (receiver.fault) {
        case Receiver::Fault::PastCap:
            lastError_ = "the body passed the size cap";
            return std::nullopt;
        case Receiver::Fault::UnknownCoding:
            lastError_ = "the body came in a coding this client cannot decode: " +
                         responseHeaders.contentEncoding;
            return std::nullopt;
        case Receiver::Fault::Corrupt:
            lastError_ = "the " + responseHeaders.contentEncoding + " body does not decode";
            return std::nullopt;
        case Receiver::Fault::None:
            break;
    }
    if (result != CURLE_OK) {
        lastError_ = errorText[0] ? errorText : curl_easy_strerror(result);
        return std::nullopt;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.retryAfter = responseHeaders.retryAfter;
    return response;
}

}  // namespace kestavel
