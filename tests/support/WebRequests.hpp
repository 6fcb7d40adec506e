/*
 * Gives tests request objects whose parts they choose themselves, to be handed to the web client
 * like any other request. The method is fixed at construction, while the plain request's host and
 * form fields are public and can be changed until it is sent. The multipart variant has a fixed
 * end point and lets a test read back the sections collected by its base class. A separate scope
 * object switches the client's global debug mode for as long as it lives.
 */
#pragma once
// Request descriptions for the web client's tests: any method, end point, host, form and sections.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "web/IRequest.hpp"
#include "web/MultipartRequest.hpp"
#include "web/NetworkHelper.hpp"

namespace support {

class TestRequest : public Kestrane::Network::IRequest {
public:
    // A missing end point stays distinct from an empty one, so a test can describe a request that
    // has none.
    TestRequest(Kestrane::Network::HttpMethod method = Kestrane::Network::HttpMethod::GET,
                std::optional<std::string> endPoint = std::nullopt)
        : method_(method), endPoint_(std::move(endPoint)) {}

    Kestrane::Network::HttpMethod Method() const override { return method_; }
    std::optional<std::string> EndPoint() const override { return endPoint_; }
    std::optional<std::string> Host() const override { return host; }
    engine::UrlEncodedForm ToForm() override {
        engine::UrlEncodedForm form;
        // The form is built anew on each call, in list order; a name listed twice is added twice,
        // which a map would not allow.
        for (const auto& [name, value] : formFields) form.AddField(name, value);
        return form;
    }

    std::optional<std::string> host;
    std::vector<std::pair<std::string, std::string>> formFields;

private:
    Kestrane::Network::HttpMethod method_;
    std::optional<std::string> endPoint_;
};

class TestMultipartRequest : public Kestrane::Network::MultipartRequest {
public:
    explicit TestMultipartRequest(Kestrane::Network::HttpMethod method = Kestrane::Network::HttpMethod::POST)
        : method_(method) {}
    Kestrane::Network::HttpMethod Method() const override { return method_; }
    std::optional<std::string> EndPoint() const override { return "/upload"; }
    const std::vector<engine::MultipartSection>& Sections() const { return multiparts; }

private:
    Kestrane::Network::HttpMethod method_;
};

// Sets the web client's debug mode for one test and restores it afterwards.
class DebugModeScope {
public:
    // The old mode is read in the initialiser, before the body changes it, so nested scopes unwind
    // to the right value.
    explicit DebugModeScope(bool enabled) : saved_(Kestrane::Network::NetworkHelper::IsDebugMode()) {
        Kestrane::Network::NetworkHelper::SetDebugMode(enabled);
    }
    ~DebugModeScope() { Kestrane::Network::NetworkHelper::SetDebugMode(saved_); }
    DebugModeScope(const DebugModeScope&) = delete;
    DebugModeScope& operator=(const DebugModeScope&) = delete;

private:
    bool saved_;
};

}  // namespace support
