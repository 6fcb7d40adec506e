#pragma once
// The picture fields of the data tables: a sprite path relative to assets/ ("sprites/frames/gold.svg"),
// where null names no picture and reads as "". For the field lists of the tables' records.
//
//   YUT_STRUCT_DECLARE(yut::Frame);
//   template <>
//   void engine::DescribeFields<yut::Frame>(engine::FieldList<yut::Frame>& fields) {
//       fields.Add("code", [](yut::Frame& f) -> auto& { return f.code; });
//       yut::AddPicture(fields, "image", &yut::Frame::image);
//   }
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldList.hpp"

namespace yut {

template <class Owner>
void AddPicture(engine::FieldList<Owner>& fields, std::string_view name, std::string Owner::*member) {
    fields.Property(
        name,
        [member](const Owner& o) {
            const std::string& path = o.*member;
            return path.empty() ? std::nullopt : std::optional<std::string>(path);
        },
        [member](Owner& o, std::optional<std::string> path) { o.*member = path.value_or(""); });
}

template <class Owner>
void AddPictures(engine::FieldList<Owner>& fields, std::string_view name, std::vector<std::string> Owner::*member) {
    fields.Property(
        name,
        [member](const Owner& o) {
            std::vector<std::optional<std::string>> paths;
            for (const std::string& path : o.*member)
                paths.push_back(path.empty() ? std::nullopt : std::optional<std::string>(path));
            return paths;
        },
        [member](Owner& o, std::vector<std::optional<std::string>> paths) {
            std::vector<std::string>& out = o.*member;
            out.clear();
            for (auto& path : paths) out.push_back(path.value_or(""));
        });
}

}  // namespace yut
