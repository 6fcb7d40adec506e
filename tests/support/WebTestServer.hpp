#pragma once
// A real HTTP server on 127.0.0.1 for the web client's tests. It answers every method on every path
// (a canned answer per path, else 200 with `{}`), and records what each request carried: method,
// path, headers and raw body; a multipart/form-data body is also read into its sections, strictly
// (a body that is not valid multipart/form-data is recorded with the reason).
//
//   support::WebTestServer server;
//   server.Respond("/missing", {404, "gone"});
//   ... send to server.BaseUrl() + "/missing" ...
//   auto seen = server.Requests();
//
// WebTestServer::Tls() serves HTTPS with a freshly made self-signed certificate, which a client that
// verifies its peers must refuse.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace support {

struct RecordedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool multipart = false;
    std::string multipartError;  // empty when the multipart body is valid
    std::vector<RecordedPart> parts;

    // The first header of this name (compared without regard to case).
    std::optional<std::string> Header(const std::string& name) const;
};

struct CannedResponse {
    CannedResponse(int status = 200, std::string body = "{}",
                   std::vector<std::pair<std::string, std::string>> headers = {},
                   std::string contentType = "application/json")
        : status(status), body(std::move(body)), contentType(std::move(contentType)), headers(std::move(headers)) {}

    int status;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebTestServer {
public:
    WebTestServer();
    ~WebTestServer();
    WebTestServer(const WebTestServer&) = delete;
    WebTestServer& operator=(const WebTestServer&) = delete;

    static std::unique_ptr<WebTestServer> Tls();

    int port() const;
    // "http://127.0.0.1:<port>" (https for Tls()).
    std::string BaseUrl() const;

    void Respond(const std::string& path, CannedResponse response);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;

private:
    struct Impl;
    explicit WebTestServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 that refuses connections while this object lives (bound, never listening).
class RefusedPort {
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace support
