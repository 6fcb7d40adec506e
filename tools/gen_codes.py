#!/usr/bin/env python3
"""Generates src/wire/Codes.hpp and Codes.cpp from the name lists in tools/codes/.

Each list holds one enumeration's names in declaration order. Values:
  * FIXED values are the protocol's: the codes the module sends and binds, the response-processor
    group, and the lowest and highest value of each enumeration. They never change.
  * ANCHORS are our choice: where a group of names starts so that the following names run up to
    the next fixed value (or stay inside the enumeration's range).
  * Every other name takes the smallest value above the previous name's value that is still free.
    A value is taken when it is fixed or anchored anywhere in the same enumeration, or fixed,
    anchored or assigned anywhere in the other family (Kestrane is assigned first). This keeps
    every fixed value, keeps the two families disjoint and keeps each enumeration free of
    accidental duplicates.

Usage: tools/gen_codes.py            (writes the two files)
       tools/gen_codes.py --check    (fails if the committed files are out of date)
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
NAMES_DIR = ROOT / "tools" / "codes"
OUT_DIR = ROOT / "src" / "network" / "wire"

FAMILIES = {
    "Kestrane": ["KestraneRequestCode", "KestraneResponseCode"],
    "Quillmoor": ["QuillmoorRequestCode", "QuillmoorResponseCode"],
}

FIXED = {
    "KestraneRequestCode": {
        "REQUEST_CODE_LOGIN": 1,
        "REQUEST_CODE_CHAT": 3,
        "REQUEST_CODE_EXITROOM": 12,
        "REQUEST_CODE_TELLTIME": 16,
        "REQUEST_CODE_ONE_STORE_INAPP": 217,
    },
    "KestraneResponseCode": {
        "RESPONSE_CODE_LOGIN": 1,
        "RESPONSE_CODE_ERROR": 2,
        "RESPONSE_CODE_VERSIONCHECK": 4,
        "RESPONSE_CODE_CHAT": 6,
        "RESPONSE_CODE_LOGOUT": 8,
        "RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS": 10001,
        "RESPONSE_CODE_COMMON_LOGIN_SUCCESS": 10003,
        "RESPONSE_CODE_COMMON_USERENTER": 10006,
        "RESPONSE_CODE_COMMON_USERLEFT": 10007,
        "RESPONSE_CODE_COMMON_BAN": 10012,
        "RESPONSE_CODE_DUMMY4": 836136122,
        "RESPONSE_PROCESSOR_NONE": 0,
        "RESPONSE_PROCESSOR_PROCESS": 1,
        "RESPONSE_PROCESSOR_UI": 2,
        "RESPONSE_PROCESSOR_PINGCHECK": 4,
        "RESPONSE_PROCESSOR_UNDEFINED": 8,
    },
    "QuillmoorRequestCode": {
        "REQUEST_CODE_DONATE_RUBLE": 54,
        "REQUEST_CODE_EVENT_ACTION": 310,
        "REQUEST_CODE_SESSION_LINK": 338,
        "REQUEST_CODE_EMBED_LOGIN_TEST": 30001,
    },
    "QuillmoorResponseCode": {
        "RESPONSE_CODE_UPDATE_SKIN": 20,
        "RESPONSE_CODE_ERROR_GAME_START_FAIL": 20097,
        "RESPONSE_CODE_GAME_EVENT_STATE": 30102,
        "RESPONSE_CODE_NEWYEAR2020_GAME_START": 30138,
        "RESPONSE_CODE_NEWYEAR2020_THROW_YUT": 30140,
        "RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT": 30141,
        "RESPONSE_CODE_NEWYEAR2020_GROUPING_UNIT": 30142,
        "RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT": 30143,
        "RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL": 30144,
        "RESPONSE_CODE_NEWYEAR2020_MOVE_INFO": 30145,
        "RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT": 30146,
        "RESPONSE_CODE_NEWYEAR2020_TELEPORT_UNIT": 30147,
        "RESPONSE_CODE_EVENT_GAME_END": 30148,
        "RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN": 100416,
        "RESPONSE_CODE_COMMON_SESSION_LINK": 100417,
        "RESPONSE_CODE_COMMON_EVENT_DECK": 100423,
    },
}

# Names that share a value on purpose (the response-processor group overlays the first codes).
SHARED = {"RESPONSE_PROCESSOR_PROCESS", "RESPONSE_PROCESSOR_UI", "RESPONSE_PROCESSOR_PINGCHECK",
          "RESPONSE_PROCESSOR_UNDEFINED"}

ANCHORS = {
    "QuillmoorResponseCode": {
        # The error group runs up to the fixed RESPONSE_CODE_ERROR_GAME_START_FAIL.
        "RESPONSE_CODE_ERROR_DONATE_RUBLE_FAIL": 20032,
        # The in-game group runs up to the fixed RESPONSE_CODE_GAME_EVENT_STATE.
        "RESPONSE_CODE_GAME_DAY": 30005,
    },
}

RANGES = {
    "KestraneRequestCode": (81, 1, 217),
    "KestraneResponseCode": (127, 0, 836136122),
    "QuillmoorRequestCode": (276, 54, 30001),
    "QuillmoorResponseCode": (530, 20, 100423),
}


def load_names(enum):
    names = [line.strip() for line in (NAMES_DIR / f"{enum}.txt").read_text().splitlines() if line.strip()]
    assert len(set(names)) == len(names), f"{enum}: duplicate names"
    return names


def family_of(enum):
    return next(f for f, enums in FAMILIES.items() if enum in enums)


def preset(enum):
    return {**FIXED.get(enum, {}), **ANCHORS.get(enum, {})}


def assign_all():
    result = {}
    assigned_by_family = {f: set() for f in FAMILIES}
    for family, enums in FAMILIES.items():
        others = [f for f in FAMILIES if f != family]
        other_taken = set()
        for other in others:
            other_taken |= assigned_by_family[other]
            for enum in FAMILIES[other]:
                other_taken |= set(preset(enum).values())
        for enum in enums:
            names = load_names(enum)
            given = preset(enum)
            for name in given:
                assert name in names, f"{enum}: unknown name {name}"
            clash = set(given.values()) & other_taken
            assert not clash, f"{enum}: given values {clash} belong to the other family"
            taken = set(given.values()) | other_taken
            values = []
            previous = None
            for name in names:
                if name in given:
                    value = given[name]
                else:
                    value = previous + 1
                    while value in taken:
                        value += 1
                    taken.add(value)
                values.append((name, value))
                previous = value
            result[enum] = values
            assigned_by_family[family] |= {v for _, v in values}
    return result


def verify(result):
    for enum, (count, low, high) in RANGES.items():
        values = [v for _, v in result[enum]]
        assert len(values) == count, f"{enum}: {len(values)} names, expected {count}"
        assert min(values) == low and max(values) == high, f"{enum}: range {min(values)}..{max(values)}"
        seen = {}
        for name, value in result[enum]:
            if name not in SHARED:
                assert value not in seen, f"{enum}: {name} repeats the value of {seen[value]}"
                seen[value] = name
    kestrane = {v for e in FAMILIES["Kestrane"] for _, v in result[e]}
    quillmoor = {v for e in FAMILIES["Quillmoor"] for _, v in result[e]}
    assert not (kestrane & quillmoor), f"families share {sorted(kestrane & quillmoor)[:10]}"


HEADER_TOP = """\
#pragma once
// The protocol's code enumerations and their log names. Two families: Kestrane (the server's common
// codes: login, rooms, chat, friends, guilds) and Quillmoor (the host game's codes, among them the
// event game's). The families share no value. Most names only serve to name codes in traffic logs.
//
//   RequestCode::ToStringFromRequestCode(16)       // "REQUEST_CODE_TELLTIME"
//   ResponseCode::ToStringFromResponseCode(12345)  // the "no such code" sentence with 12345
//
// Generated by tools/gen_codes.py from tools/codes/*.txt; edit those, not this file.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Kestrane::Network {
"""

HEADER_BOTTOM = """\
// The code enumerations of each direction. Operations that take a code take an int or one of
// these, and send or compare the enumeration's integer value.
template <class Code>
concept RequestCodeEnum = std::is_same_v<Code, KestraneRequestCode> || std::is_same_v<Code, QuillmoorRequestCode>;
template <class Code>
concept ResponseCodeEnum = std::is_same_v<Code, KestraneResponseCode> || std::is_same_v<Code, QuillmoorResponseCode>;
template <class Code>
concept CodeEnum = RequestCodeEnum<Code> || ResponseCodeEnum<Code>;

// The integer a code travels as on the wire, for any of the four enumerations.
template <CodeEnum Code>
constexpr int32_t CodeValue(Code code) {
    return static_cast<int32_t>(code);
}

class RequestCode {
public:
    // Every value of each request enumeration, in declaration order; collected at first use.
    static const std::vector<KestraneRequestCode>& KestraneRequestCodes();
    static const std::vector<QuillmoorRequestCode>& QuillmoorRequestCodes();

    // The name of a request code: Kestrane first, then Quillmoor; the Korean "no such code"
    // sentence with the code in decimal when neither has it.
    static std::string ToStringFromRequestCode(int code);
};

class ResponseCode {
public:
    static const std::vector<KestraneResponseCode>& KestraneResponseCodes();
    static const std::vector<QuillmoorResponseCode>& QuillmoorResponseCodes();

    // As ToStringFromRequestCode, for response codes. Of two names sharing a value the one
    // declared first is shown.
    static std::string ToStringFromResponseCode(int code);
};

}  // namespace Kestrane::Network
"""

SOURCE_TOP = """\
// Name tables of the code enumerations. Generated by tools/gen_codes.py; edit tools/codes/*.txt.
#include "wire/Codes.hpp"

#include <string_view>
#include <unordered_map>

namespace Kestrane::Network {
namespace {

struct CodeName {
    int32_t value;
    std::string_view name;
};

"""

SOURCE_BOTTOM = """\
template <typename Enum, std::size_t N>
std::vector<Enum> CollectValues(const CodeName (&table)[N]) {
    std::vector<Enum> values;
    values.reserve(N);
    for (const auto& entry : table) values.push_back(static_cast<Enum>(entry.value));
    return values;
}

// Value -> name, first declared name winning; Kestrane before Quillmoor.
template <std::size_t N, std::size_t M>
std::unordered_map<int32_t, std::string_view> BuildIndex(const CodeName (&first)[N], const CodeName (&second)[M]) {
    std::unordered_map<int32_t, std::string_view> index;
    index.reserve(N + M);
    for (const auto& entry : first) index.emplace(entry.value, entry.name);
    for (const auto& entry : second) index.emplace(entry.value, entry.name);
    return index;
}

std::string NameOrFallback(const std::unordered_map<int32_t, std::string_view>& index, int code) {
    if (auto it = index.find(code); it != index.end()) return std::string(it->second);
    return "해당하는 코드가 없습니다. (" + std::to_string(code) + ")";
}

}  // namespace

const std::vector<KestraneRequestCode>& RequestCode::KestraneRequestCodes() {
    static const auto values = CollectValues<KestraneRequestCode>(kKestraneRequestCodeNames);
    return values;
}

const std::vector<QuillmoorRequestCode>& RequestCode::QuillmoorRequestCodes() {
    static const auto values = CollectValues<QuillmoorRequestCode>(kQuillmoorRequestCodeNames);
    return values;
}

std::string RequestCode::ToStringFromRequestCode(int code) {
    static const auto index = BuildIndex(kKestraneRequestCodeNames, kQuillmoorRequestCodeNames);
    return NameOrFallback(index, code);
}

const std::vector<KestraneResponseCode>& ResponseCode::KestraneResponseCodes() {
    static const auto values = CollectValues<KestraneResponseCode>(kKestraneResponseCodeNames);
    return values;
}

const std::vector<QuillmoorResponseCode>& ResponseCode::QuillmoorResponseCodes() {
    static const auto values = CollectValues<QuillmoorResponseCode>(kQuillmoorResponseCodeNames);
    return values;
}

std::string ResponseCode::ToStringFromResponseCode(int code) {
    static const auto index = BuildIndex(kKestraneResponseCodeNames, kQuillmoorResponseCodeNames);
    return NameOrFallback(index, code);
}

}  // namespace Kestrane::Network
"""


def render(result):
    header = [HEADER_TOP]
    source = [SOURCE_TOP]
    for enum in [e for enums in FAMILIES.values() for e in enums]:
        header.append(f"enum class {enum} : int32_t {{\n")
        for name, value in result[enum]:
            header.append(f"    {name} = {value},\n")
        header.append("};\n\n")
        source.append(f"constexpr CodeName k{enum}Names[] = {{\n")
        for name, value in result[enum]:
            source.append(f"    {{{value}, \"{name}\"}},\n")
        source.append("};\n\n")
    header.append(HEADER_BOTTOM)
    source.append(SOURCE_BOTTOM)
    return "".join(header), "".join(source)


def main():
    result = assign_all()
    verify(result)
    header, source = render(result)
    outputs = {OUT_DIR / "Codes.hpp": header, OUT_DIR / "Codes.cpp": source}
    if "--check" in sys.argv:
        stale = [str(p) for p, text in outputs.items() if not p.exists() or p.read_text() != text]
        if stale:
            sys.exit("out of date: " + ", ".join(stale))
        return
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    for path, text in outputs.items():
        path.write_text(text)


if __name__ == "__main__":
    main()
