#pragma once
// Asks the web API for the list of game channels: a GET of the base URL + "/html/channel2.php".
#include "web/IRequest.hpp"

namespace Kestrane::Network {

class GetChannels : public IRequest {
public:
    HttpMethod Method() const override { return HttpMethod::GET; }
    std::optional<std::string> EndPoint() const override { return "/html/channel2.php"; }
};

}  // namespace Kestrane::Network
