/*
 * Runs an HTTP or HTTPS server on its own thread, records each request it handles and answers from
 * a table keyed by path. A hook that runs before the body is read hides the multipart content type
 * from the library, and the handler later puts it back in the record and parses the raw bytes
 * itself. The test thread and the server thread share the request list and the answer table under
 * one mutex. The port is bound before the thread starts, and destruction waits for the loop to be
 * running before stopping it.
 */
#include "support/WebTestServer.hpp"

#include "support/MultipartParser.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace support {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is required, since tolower is undefined for negative
               // char values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A self-signed certificate for 127.0.0.1, valid for a day.
std::pair<X509*, EVP_PKEY*> MakeSelfSignedCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("could not make a test certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Both times are offsets in seconds from now, so the certificate is valid from this moment for
    // 86400 seconds.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, and the key that signs is the certificate's own, which
    // makes it self-signed.
    X509_set_issuer_name(cert, name);
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("could not sign the test certificate");
    // The caller owns both pointers and must free them.
    return {cert, key};
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return std::nullopt;
}

struct WebTestServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::string scheme = "http";
    int port = 0;
    std::thread thread;
    // Lets the destructor tell a loop that has already finished from one that has not started yet.
    std::atomic<bool> loopEnded{false};
    // Guards requests and canned, which the server thread and the test thread both touch.
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    std::map<std::string, CannedResponse> canned;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        record.method = req.method;
        record.path = req.path;
        std::string contentType;
        for (const auto& [name, value] : req.headers) {
            // The relabelling header is the server's own addition and must not show up as
            // something the client sent.
            if (SameName(name, kRawContentType)) continue;
            if (SameName(name, "Content-Type")) {
                // With the marker present, the value seen here is only the substitute label; the
                // client's real type is in the marker.
                contentType = req.has_header(kRawContentType) ? req.get_header_value(kRawContentType) : value;
                record.headers.emplace_back(name, contentType);
            } else {
                record.headers.emplace_back(name, value);
            }
        }
        record.body = req.body;
        if (std::string boundary = MultipartBoundary(contentType);
            !boundary.empty() || req.has_header(kRawContentType)) {
            record.multipart = true;
            ParsedMultipart parsed = ParseMultipart(req.body, boundary);
            record.multipartError = parsed.valid ? "" : parsed.error;
            record.parts = std::move(parsed.parts);
        }

        CannedResponse answer;
        {
            std::lock_guard lock(mutex);
            // Recorded before the answer goes out, so a client that has its response can already
            // find the request in Requests().
            requests.push_back(std::move(record));
            // The lookup needs the exact path; without a match the default answer stays, 200 with
            // `{}`.
            if (auto it = canned.find(req.path); it != canned.end()) answer = it->second;
        }
        res.status = answer.status;
        for (const auto& [name, value] : answer.headers) res.set_header(name, value);
        // Statuses 204 and 304 must not carry a body, so none is set for them.
        if (answer.status != 204 && answer.status != 304) res.set_content(answer.body, answer.contentType);
    }

    // The server library reads multipart bodies itself and only keeps their parts; relabel them
    // before the body is read so that the raw bytes arrive and can be checked strictly.
    static constexpr const char* kRawContentType = "X-Test-Multipart-Content-Type";

    static void KeepMultipartRaw(httplib::Request& req) {
        if (!req.is_multipart_form_data()) return;
        // Copied out before the erase, because the marker header needs the original value with its
        // boundary.
        std::string contentType = req.get_header_value("Content-Type");
        req.headers.erase("Content-Type");
        req.headers.emplace("Content-Type", "application/octet-stream");
        req.headers.emplace(kRawContentType, contentType);
    }

    // Requests are served one after the other on the server's own thread. With the default pool,
    // two workers share state inside the library that ThreadSanitizer cannot see synchronised.
    class InlineTasks : public httplib::TaskQueue {
    public:
        // Running the task here blocks the accept loop until the connection is done, which is what
        // keeps requests in sequence.
        void enqueue(std::function<void()> task) override { task(); }
        void shutdown() override {}
    };

    void Start() {
        // The library takes ownership of the queue returned here and deletes it.
        server->new_task_queue = [] { return new InlineTasks; };
        server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            // The request object is the server's own, mutable one; only the hook's view is const.
            KeepMultipartRaw(const_cast<httplib::Request&>(req));
            // Unhandled tells the library to go on to normal routing; the hook only edits headers.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Capturing this is sound because Impl sits on the heap and outlives the thread, which the
        // destructor joins.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Patch(".*", handler);
        server->Delete(".*", handler);
        server->Options(".*", handler);
        // One request per connection: a client's idle kept-alive connection must not hold up stop().
        server->set_keep_alive_max_count(1);
        // Binding on the calling thread means the port is known, and a failure can be thrown,
        // before the constructor returns.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("the test web server could not bind to 127.0.0.1");
        // The socket listens from here on: connections wait in the backlog until the loop accepts them.
        thread = std::thread([this] {
            server->listen_after_bind();
            loopEnded = true;
        });
    }
};

WebTestServer::WebTestServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<httplib::Server>();
    impl_->Start();
}

WebTestServer::WebTestServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->Start(); }

std::unique_ptr<WebTestServer> WebTestServer::Tls() {
    auto impl = std::make_unique<Impl>();
    auto [cert, key] = MakeSelfSignedCertificate();
    // The TLS context takes its own references to the certificate and key, so the local ones are
    // released right after.
    impl->server = std::make_unique<httplib::SSLServer>(cert, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    impl->scheme = "https";
    // The constructor used here is private, so make_unique could not call it.
    return std::unique_ptr<WebTestServer>(new WebTestServer(std::move(impl)));
}

WebTestServer::~WebTestServer() {
    // stop() only reaches a loop that is running: let a loop that is still starting get there first.
    while (!impl_->server->is_running() && !impl_->loopEnded) std::this_thread::yield();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int WebTestServer::port() const { return impl_->port; }

std::string WebTestServer::BaseUrl() const { return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port); }

void WebTestServer::Respond(const std::string& path, CannedResponse response) {
    std::lock_guard lock(impl_->mutex);
    // A later answer for the same path replaces the earlier one, and requests already answered are
    // not affected.
    impl_->canned[path] = std::move(response);
}

std::vector<RecordedRequest> WebTestServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy made under the lock, so the caller can walk it while more requests arrive.
    return impl_->requests;
}

std::size_t WebTestServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

RefusedPort::RefusedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The system picks the port during bind, and getsockname then writes it back into addr.
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        throw std::runtime_error("could not reserve a port on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
}

RefusedPort::~RefusedPort() {
    // The port stays reserved until this close, so no other program can start listening on it in
    // the meantime.
    if (fd_ >= 0) ::close(fd_);
}

std::string RefusedPort::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace support
