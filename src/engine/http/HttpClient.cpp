/*
 * Runs HTTP exchanges on one libcurl multi handle, with one easy handle per request. Send()
 * configures a Transfer, hands its easy handle to the multi handle and files it in a map under
 * that handle. Poll() lets libcurl move data, during which OnHeader and OnBody write into the
 * request; it then settles finished exchanges and calls their completions. A client with an owner
 * hooks Poll() into the owner's frames on its first Send(), while one without needs its caller to
 * poll.
 */
#include "engine/http/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

// Stays at one heap address from Send() until it is destroyed, because libcurl keeps raw pointers
// to the error buffer, the header list and the request's body without copying them. The shared
// pointer keeps the request alive even if the sender lets go of it.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpClient::Completion onComplete;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first, since it still refers to the header list. It must already be out
    // of the multi handle by then.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// libcurl's global setup is per process, however many clients exist. If it throws, the flag stays
// unset and the next client tries again.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

std::string_view Trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // The frame hook of the runtime that polls this client; the hook goes with the client.
    HookHandle driver;
    Runtime* owner = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    bool polling = false;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        size_t bytes = size * count;
        // The full byte count is returned even when the body is dropped: a smaller number would
        // make libcurl abort the transfer with a write error.
        if (request->hasResponseBuffer_)
            request->responseData_.insert(request->responseData_.end(), data, data + bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<HttpRequest*>(user);
        size_t bytes = size * count;
        std::string_view line = Trim(std::string_view(data, bytes));
        if (line.starts_with("HTTP/")) {
            // A new response begins (after a redirect or an interim 1xx): only the last one counts.
            request->statusLine_ = std::string(line);
            request->responseHeaders_.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            request->responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                   std::string(Trim(line.substr(colon + 1))));
        }
        return bytes;
    }

    static void Configure(Transfer& t) {
        HttpRequest& r = *t.request;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        // An eleventh redirect fails the transfer, which Finish() then reports as a network error
        // although responses did arrive.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);

        static const char kEmpty[] = "";
        // libcurl reads the body from the request's own vector during the transfer, so the bytes
        // must not change until it is done. An empty vector may have a null data pointer, which
        // libcurl would take as a cue to use its read callback, hence the substitute pointer.
        if (r.body_) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_->size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                             r.body_->empty() ? kEmpty : reinterpret_cast<const char*>(r.body_->data()));
            // Setting post fields turns the exchange into a POST, so a PUT with a body needs its
            // verb put back.
            if (r.method_ != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
        } else if (r.method_ == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (r.method_ == "HEAD") {
            // Tells libcurl to expect no body; otherwise it could wait for the length that a HEAD
            // response announces.
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (r.method_ == "POST") {
            // A POST without a body still says so: Content-Length: 0.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, kEmpty);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
        }

        auto append = [&](const std::string& line) {
            // On failure the old list is untouched and still owned by the transfer, so its
            // destructor frees it.
            curl_slist* next = curl_slist_append(t.headers, line.c_str());
            if (!next) throw std::bad_alloc();
            t.headers = next;
        };
        // In libcurl's header syntax "Name;" sends a header with no value, whereas "Name:" removes
        // the one libcurl would add itself. The two defaults below rely on the second form.
        for (const auto& [name, value] : r.requestHeaders_) append(value.empty() ? name + ";" : name + ": " + value);
        if (!r.GetRequestHeader("Content-Type")) {
            // libcurl would label every body as a URL-encoded form; send the body's own type or none.
            append(r.body_ && !r.bodyContentType_.empty() ? "Content-Type: " + r.bodyContentType_ : "Content-Type:");
        }
        // Stops libcurl from announcing larger bodies with "Expect: 100-continue" and pausing for
        // the server's answer.
        if (!r.GetRequestHeader("Expect")) append("Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    }

    // For libcurl a 404 is a successful transfer, so it arrives here as CURLE_OK and becomes an
    // HTTP error with the status line as its text. The code stays 0 if no response came.
    static void Finish(Transfer& t, CURLcode result) {
        HttpRequest& r = *t.request;
        long code = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
        r.responseCode_ = code;
        if (result == CURLE_OK) {
            r.httpError_ = code >= 400;
            if (r.httpError_) r.error_ = r.statusLine_.empty() ? "HTTP " + std::to_string(code) : r.statusLine_;
        } else {
            r.networkError_ = true;
            // The buffer holds the more specific message, but libcurl does not fill it for every
            // failure.
            r.error_ = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(result));
        }
        r.done_ = true;
    }
};

HttpClient::HttpClient(Runtime* owner) : impl_(std::make_unique<Impl>()) {
    impl_->owner = owner;
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("libcurl multi handle could not be created");
}

HttpClient::~HttpClient() {
    // The hook captures this client, so it goes before anything it would poll. Transfers follow,
    // and the multi handle is cleaned up once no easy handle is attached.
    impl_->driver.Reset();
    CancelAll();
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Shared() { return Service<HttpClient>(); }

void HttpClient::EnsureDriven() {
    if (impl_->driver || !impl_->owner) return;
    impl_->driver = impl_->owner->AddHook(
        FramePhase::Frame, [this] { Poll(); }, HookPriority::Http);
}

void HttpClient::Send(std::shared_ptr<HttpRequest> request, Completion onComplete) {
    if (!request) throw std::invalid_argument("HttpClient::Send needs a request");
    EnsureDriven();
    request->CheckNotSent();
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onComplete = std::move(onComplete);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) throw std::runtime_error("libcurl easy handle could not be created");
    Impl::Configure(*transfer);
    if (CURLMcode rc = curl_multi_add_handle(impl_->multi, transfer->easy); rc != CURLM_OK) {
        throw std::runtime_error(std::string("HTTP transfer could not start: ") + curl_multi_strerror(rc));
    }
    // Marked only after libcurl has accepted the handle, so a failed start leaves the request
    // unsent.
    transfer->request->sent_ = true;
    CURL* key = transfer->easy;
    impl_->transfers.emplace(key, std::move(transfer));
}

std::size_t HttpClient::Poll() {
    if (impl_->polling || impl_->transfers.empty()) return 0;
    impl_->polling = true;
    // Clears the flag on every way out, exceptions included.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl_->polling};
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    std::vector<std::unique_ptr<Transfer>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = impl_->transfers.find(msg->easy_handle);
        if (it == impl_->transfers.end()) continue;
        // The message is read before the handle is removed, because removal invalidates it.
        Impl::Finish(*it->second, msg->data.result);
        curl_multi_remove_handle(impl_->multi, msg->easy_handle);
        finished.push_back(std::move(it->second));
        impl_->transfers.erase(it);
    }

    // Finished transfers have already left the map, so a completion may call Send() or CancelAll()
    // without disturbing this loop. Cancelling there does not silence the remaining completions of
    // this round.
    for (auto& t : finished) {
        if (!t->onComplete) continue;
        try {
            t->onComplete(*t->request);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        } catch (...) {
            Log::Error("unknown error in the completion of {} {}", t->request->method(), t->request->url());
        }
    }
    return finished.size();
}

void HttpClient::Wait(std::chrono::milliseconds timeout) {
    if (impl_->transfers.empty()) return;
    // Only waits; a Poll() must follow to move data and run completions.
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

std::size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

void HttpClient::CancelAll() {
    // libcurl wants each easy handle detached before its cleanup, which clearing the map triggers.
    // A dropped request stays marked as sent, with isDone() still false.
    for (auto& [easy, transfer] : impl_->transfers) curl_multi_remove_handle(impl_->multi, easy);
    impl_->transfers.clear();
}

}  // namespace engine
