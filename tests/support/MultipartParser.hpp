#pragma once
// A strict reader of multipart/form-data bodies (RFC 7578 / RFC 2046) for the test server: every
// part must be opened by its delimiter and carry a form-data Content-Disposition, and the body must
// reach its closing delimiter.
#include <string>
#include <vector>

#include "support/WebTestServer.hpp"

namespace support {

struct ParsedMultipart {
    bool valid = false;
    std::string error;  // why the body is not valid multipart/form-data
    std::vector<RecordedPart> parts;
};

// The boundary parameter of a multipart/form-data content type; empty when there is none.
std::string MultipartBoundary(const std::string& contentType);

ParsedMultipart ParseMultipart(const std::string& body, const std::string& boundary);

}  // namespace support
