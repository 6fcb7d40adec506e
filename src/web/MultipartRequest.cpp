/*
 * Collects file sections and, when the HTTP request has been built, turns them into its body.
 */
#include "web/MultipartRequest.hpp"

#include <fmt/format.h>

namespace Kestrane::Network {

void MultipartRequest::AddImage(const std::string& name, const engine::Bitmap& texture) {
    multiparts.push_back(
        engine::MultipartSection::File(name, texture.EncodeToPNG(), fmt::format("{0}.png", name), "image/png"));
}

void MultipartRequest::PreSend(engine::HttpRequest& request) {
    if (multiparts.empty()) return;
    // One boundary has to serve the sections, the closing delimiter and the content type, because
    // the receiver splits the body by the value named there.
    std::string boundary = engine::GenerateMultipartBoundary();
    std::vector<std::uint8_t> body = engine::SerializeMultipartSections(multiparts, boundary);
    std::string closing = "\r\n--" + boundary + "--";
    body.insert(body.end(), closing.begin(), closing.end());
    request.SetBody(std::move(body), "multipart/form-data; boundary=" + boundary);
    request.UseResponseBuffer();
}

}  // namespace Kestrane::Network
