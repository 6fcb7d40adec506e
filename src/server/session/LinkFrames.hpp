#pragma once
// The frames of the session link: the login record (10003), the resume token (100416) and the
// bodiless refusals (10012 ban, 20097 no game).
#include "server/net/Connection.hpp"

#include <cstdint>
#include <string>

namespace yut::server {

Frame LoginSuccessFrame(int64_t userId, const std::string& userName);
Frame SessionTokenFrame(const std::string& token);
Frame EmptyFrame(int32_t code);

}  // namespace yut::server
