/*
 * Builds the reply frames of the link step by filling a wire record and passing it with its
 * response code to ObjectFrame.
 */
#include "server/session/LinkFrames.hpp"

#include "server/net/FrameBuilder.hpp"
#include "server/session/TokenSigner.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"

namespace yut::server {

using namespace Kestrane::Network;

Frame LoginSuccessFrame(int64_t userId, const std::string& userName) {
    QuillmoorLoginData login;
    login.id = userId;
    login.userName = userName;
    // The factor of 1000 turns seconds into milliseconds, so a clock value of 1700000000 goes out
    // as 1700000000000.
    login.lastLoginTime = UnixNow() * 1000;
    return ObjectFrame(static_cast<int32_t>(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS), login);
}

Frame SessionTokenFrame(const std::string& token) {
    StringResponseData data;
    data.context = token;
    return ObjectFrame(static_cast<int32_t>(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN), data);
}

Frame EmptyFrame(int32_t code) { return ObjectFrame(code, EmptyResponseData{}); }

}  // namespace yut::server
