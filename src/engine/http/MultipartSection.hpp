#pragma once
// The sections of a multipart/form-data body (RFC 7578) and their serialization.
//
//   std::vector<engine::MultipartSection> parts{engine::MultipartSection::File("avatar", png, "avatar.png",
//   "image/png")}; auto boundary = engine::GenerateMultipartBoundary(); auto bytes =
//   engine::SerializeMultipartSections(parts, boundary);   // closing delimiter not included
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MultipartSection {
    std::string name;
    std::vector<std::uint8_t> data;
    std::optional<std::string> fileName;
    std::string contentType;  // empty: no Content-Type line (a plain text field)

    static MultipartSection Field(std::string name, std::string_view value);
    static MultipartSection File(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                                 std::string contentType);
};

// 40 random ASCII letters and digits.
std::string GenerateMultipartBoundary();

// Every section opened by its delimiter ("--" + boundary, preceded by CRLF after the first) and its
// part headers. The caller appends the closing delimiter "\r\n--" + boundary + "--".
std::vector<std::uint8_t> SerializeMultipartSections(const std::vector<MultipartSection>& sections,
                                                     std::string_view boundary);

}  // namespace engine
