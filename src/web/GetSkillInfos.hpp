#pragma once
// Asks the web API for the job skill information of the seasonal event: a GET of the base URL +
// "/christmas_jobskill.php".
#include "web/IRequest.hpp"

namespace Kestrane::Network {

class GetSkillInfos : public IRequest {
public:
    HttpMethod Method() const override { return HttpMethod::GET; }
    std::optional<std::string> EndPoint() const override { return "/christmas_jobskill.php"; }
};

}  // namespace Kestrane::Network
