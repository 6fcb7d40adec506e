/*
 * Holds one HTTP exchange: what to send, checked as it is set, and what came back. Setters throw
 * once the request was sent, since libcurl may then be reading its data. HttpClient fills in the
 * response, and header lookups on both sides share one search that ignores case.
 */
#include "engine/http/HttpRequest.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace engine {
namespace {

bool HoldsLineBreak(std::string_view text) {
    // The length of 3 is given because a plain literal would end at the NUL. A line break in a
    // value would start a new header line.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A token of RFC 9110: visible ASCII except separators.
bool IsHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
    });
}

const HttpHeaderList::value_type* FindHeader(const HttpHeaderList& list, std::string_view name) {
    // Returns the first match, as a pointer into the list that holds only until the list changes.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return HeaderNameEquals(h.first, name); });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    // Sizes are compared first, so std::equal cannot run past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

HttpRequest::HttpRequest(std::string_view verb, std::string url) : url_(std::move(url)) {
    // A verb follows the same token rule as a header name; `get` passes and is stored as `GET`,
    // the spelling HttpClient compares against.
    if (!IsHeaderName(verb)) throw std::invalid_argument("invalid HTTP verb \"" + std::string(verb) + "\"");
    method_.reserve(verb.size());
    for (char c : verb) method_.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
}

void HttpRequest::CheckNotSent() const {
    if (sent_) throw std::logic_error("HTTP request to " + url_ + " was already sent");
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    CheckNotSent();
    if (!IsHeaderName(name)) throw std::invalid_argument("invalid HTTP header name \"" + name + "\"");
    if (HoldsLineBreak(value))
        throw std::invalid_argument("HTTP header " + name + " has a line break or NUL in its value");
    auto it = std::find_if(requestHeaders_.begin(), requestHeaders_.end(),
                           [&](const auto& h) { return HeaderNameEquals(h.first, name); });
    if (it != requestHeaders_.end()) {
        // Replaces the value only: setting `accept` after `Accept` keeps the first spelling and
        // position.
        it->second = value;
    } else {
        requestHeaders_.emplace_back(name, value);
    }
}

std::optional<std::string> HttpRequest::GetRequestHeader(std::string_view name) const {
    if (const auto* h = FindHeader(requestHeaders_, name)) return h->second;
    return std::nullopt;
}

void HttpRequest::SetBody(std::vector<std::uint8_t> bytes, std::string contentType) {
    CheckNotSent();
    if (HoldsLineBreak(contentType)) throw std::invalid_argument("content type has a line break or NUL");
    // An empty vector still counts as a body, unlike ClearBody, so a GET given one takes
    // HttpClient's body branch.
    body_ = std::move(bytes);
    bodyContentType_ = std::move(contentType);
}

void HttpRequest::SetBody(std::string_view text, std::string contentType) {
    SetBody(std::vector<std::uint8_t>(text.begin(), text.end()), std::move(contentType));
}

void HttpRequest::ClearBody() {
    CheckNotSent();
    body_.reset();
    bodyContentType_.clear();
}

const std::vector<std::uint8_t>& HttpRequest::body() const {
    // One shared empty vector, so a reference can be returned when no body is set.
    static const std::vector<std::uint8_t> none;
    return body_ ? *body_ : none;
}

void HttpRequest::UseResponseBuffer(bool use) {
    CheckNotSent();
    // When false, HttpClient still receives the body but discards its bytes.
    hasResponseBuffer_ = use;
}

std::optional<std::string> HttpRequest::GetResponseHeader(std::string_view name) const {
    if (const auto* h = FindHeader(responseHeaders_, name)) return h->second;
    return std::nullopt;
}

std::string HttpRequest::responseText() const { return std::string(responseData_.begin(), responseData_.end()); }

}  // namespace engine
