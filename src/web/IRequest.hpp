#pragma once
// The description of one call to the web API: its method, its end point below the base URL (or a
// host of its own), its headers and its body fields. Each kind of call derives from IRequest and
// overrides what differs; a bare IRequest is a GET of the base URL itself.
//
//   class GetProfile : public Kestrane::Network::IRequest {
//   public:
//       HttpMethod Method() const override { return HttpMethod::POST; }
//       std::optional<std::string> EndPoint() const override { return "/profile.php"; }
//       void SetHeaders() override { Headers["Content-Type"] = "application/json"; }
//   };
//
// Only the web client includes this header, so the JSON types of the body may live here.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/http/UrlEncodedForm.hpp"
#include "web/Method.hpp"

namespace Kestrane::Network {

// Both keep the order in which entries were added; names compare exactly.
using HeaderMap = nlohmann::ordered_map<std::string, std::string>;
using BodyMap = nlohmann::ordered_map<std::string, nlohmann::ordered_json>;

class IRequest {
public:
    IRequest() = default;
    IRequest(const IRequest&) = default;
    IRequest& operator=(const IRequest&) = default;
    virtual ~IRequest() = default;

    // The server base URL of this request; none means the web API base URL setting.
    virtual std::optional<std::string> Host() const { return std::nullopt; }
    virtual HttpMethod Method() const { return HttpMethod::GET; }
    // Appended to the base URL as it stands (end points begin with "/"); none means the base URL itself.
    virtual std::optional<std::string> EndPoint() const { return std::nullopt; }

    // Called once when the request is wrapped into a queued task: fill Headers here.
    virtual void SetHeaders() {}
    // The body of a form-encoded request (POST, PUT, PATCH).
    virtual engine::UrlEncodedForm ToForm() { return {}; }

    HeaderMap Headers;
    // Sent as a JSON object when the request is a JSON request.
    BodyMap Body;
};

}  // namespace Kestrane::Network
