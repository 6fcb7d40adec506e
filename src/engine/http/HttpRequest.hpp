#pragma once
// One HTTP exchange: what to send (verb, URL, headers, optional body, optional response buffer) and,
// once the exchange has finished, what came back (status, response headers and text, error text and
// the network-error / HTTP-error flags). `HttpClient` carries it out without blocking the frame.
//
//   auto request = std::make_shared<engine::HttpRequest>("GET", "https://example.org/list");
//   request->UseResponseBuffer();
//   engine::HttpClient::Shared().Send(request, [](engine::HttpRequest& done) { ... done.responseText() ... });
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

class HttpRequest {
public:
    // The verb is sent in upper case whatever its spelling here ("post" is sent as POST).
    HttpRequest(std::string_view verb, std::string url);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }

    // Sets or replaces a request header (names compare without regard to case). An empty value is
    // sent as an empty header. Names and values holding CR, LF or NUL are refused with
    // std::invalid_argument, so a value can never add lines of its own to the request.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const HttpHeaderList& requestHeaders() const { return requestHeaders_; }

    // The body is sent as given; an empty content type sends no Content-Type of the body's own
    // (a Content-Type request header always wins over the body's).
    void SetBody(std::vector<std::uint8_t> bytes, std::string contentType = {});
    void SetBody(std::string_view text, std::string contentType = {});
    void ClearBody();
    bool HasBody() const { return body_.has_value(); }
    const std::vector<std::uint8_t>& body() const;
    const std::string& bodyContentType() const { return bodyContentType_; }

    // Without a response buffer the response body is read and dropped: responseText() stays empty.
    void UseResponseBuffer(bool use = true);
    bool HasResponseBuffer() const { return hasResponseBuffer_; }

    // Results, valid once isDone().
    bool isDone() const { return done_; }
    long responseCode() const { return responseCode_; }
    const HttpHeaderList& responseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    std::string responseText() const;
    const std::vector<std::uint8_t>& responseData() const { return responseData_; }
    std::vector<std::uint8_t> TakeResponseData() { return std::move(responseData_); }
    // Empty on success; the transport's message on a network error; the status line on an HTTP error.
    const std::string& error() const { return error_; }
    // No response at all (refused, unresolved, TLS failure, ...).
    bool isNetworkError() const { return networkError_; }
    // A response with a status of 400 or more.
    bool isHttpError() const { return httpError_; }

private:
    friend class HttpClient;
    void CheckNotSent() const;

    std::string method_;
    std::string url_;
    HttpHeaderList requestHeaders_;
    std::optional<std::vector<std::uint8_t>> body_;
    std::string bodyContentType_;
    bool hasResponseBuffer_ = false;

    bool sent_ = false;
    bool done_ = false;
    long responseCode_ = 0;
    std::string statusLine_;
    HttpHeaderList responseHeaders_;
    std::vector<std::uint8_t> responseData_;
    std::string error_;
    bool networkError_ = false;
    bool httpError_ = false;
};

// True when both names are the same header name (ASCII, without regard to case).
bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace engine
