#pragma once
// A web API request whose body is multipart/form-data, built from its sections just before sending.
//
//   auto upload = std::make_shared<UploadAvatar>();   // derives from MultipartRequest, Method() POST
//   upload->AddImage("avatar", picture);              // section avatar, file avatar.png, image/png
#include <string>
#include <vector>

#include "engine/http/HttpRequest.hpp"
#include "engine/http/MultipartSection.hpp"
#include "engine/image/Bitmap.hpp"
#include "web/IRequest.hpp"

namespace Kestrane::Network {

class MultipartRequest : public IRequest {
public:
    // Appends the picture, encoded as PNG, as the file section `name` (file name "<name>.png").
    void AddImage(const std::string& name, const engine::Bitmap& texture);

    // Completes the built HTTP request: with sections, its body becomes the multipart body
    // (ending in the closing delimiter) and it gets a response buffer; without, it is left as it is.
    virtual void PreSend(engine::HttpRequest& request);

protected:
    std::vector<engine::MultipartSection> multiparts;
};

}  // namespace Kestrane::Network
