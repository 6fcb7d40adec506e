/*
 * Checks how values turn into big-endian bytes and back, from single scalars up to records that
 * hold lists and dictionaries. Bodies are built by hand, read through a converter, and judged by
 * value, cursor position or error. The instance reads, such as GetInt32 and GetObject, start at
 * CurrentIndex and leave it behind what they consumed, so calls on one converter depend on their
 * order. The static Decode starts at the first byte of its span, and ToByteArray supplies the
 * opposite direction for the round trips. A body that ends too early or claims impossible sizes
 * must end in DecodeError.
 */
#include "wire/ByteConverter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/AllocationCounter.hpp"
#include "support/HexBytes.hpp"
#include "support/WireBody.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace Kestrane::Network {
namespace {

using Common::OrderedMap;
using Common::Extensions::TypeExtension;
using support::HexBytes;
using support::WireBody;

// Kind classification of field types.
static_assert(TypeExtension::IsList<std::vector<int32_t>>);
// A string carries a length prefix much like a list, but the prefix counts bytes of text, so it
// must not be classified as a list.
static_assert(!TypeExtension::IsList<std::string>);
static_assert(!TypeExtension::IsList<OrderedMap<int32_t, int32_t>>);
static_assert(TypeExtension::IsDictionary<OrderedMap<std::string, int32_t>>);
static_assert(!TypeExtension::IsDictionary<yut::EventTurnData>);
static_assert(
    std::is_same_v<TypeExtension::GetListType<std::vector<yut::NewYear2020UnitData>>, yut::NewYear2020UnitData>);
static_assert(std::is_same_v<TypeExtension::GetDictionarKeyType<OrderedMap<std::string, int32_t>>, std::string>);
static_assert(
    std::is_same_v<TypeExtension::GetDictionarValueType<OrderedMap<int32_t, yut::JobCardData>>, yut::JobCardData>);
// A unit holds a list of further units, so its least size (25 bytes) has to count that list as
// empty, or the calculation would not end.
static_assert(MinWireSize<yut::NewYear2020UnitData>() == 4 * 4 + 1 + 4 + 4);

// Takes 5 bytes on the wire, 4 for a and 1 for b; offsets in the tests below rely on that. It has
// to stay an aggregate, because tests fill it with braces.
struct Inner {
    int32_t a = 0;
    bool b = false;
    YUT_FIELDS(Inner, a, b);
};

// One field of every kind, nested record first.
struct Outer {
    Inner inner;
    std::vector<Inner> list;
    OrderedMap<std::string, int32_t> dictionary;
    int64_t number = 0;
    double ratio = 0;
    std::string text;
    YUT_FIELDS(Outer, inner, list, dictionary, number, ratio, text);
};

// Its elements take no bytes, so a count cannot be checked by multiplying it with an element size.
struct WithEmptyList {
    std::vector<EmptyResponseData> empties;
    YUT_FIELDS(WithEmptyList, empties);
};

// 55 bytes in total: 5 for inner, 14 for the list (count 4, two records of 5), 13 for the
// dictionary (count 4, key 4 + 1, value 4), 8 for number, 8 for ratio and 7 for text. Nested
// records carry no length or marker, so a reader finds a field only by having consumed the ones
// before it. The order must match the YUT_FIELDS list of Outer.
WireBody OuterBody() {
    return WireBody()
        .Int(7)
        .Bool(true)  // inner, inline
        .Count(2)
        .Int(1)
        .Bool(false)
        .Int(2)
        .Bool(true)  // list of two records
        .Count(1)
        .Str("k")
        .Int(9)  // dictionary
        .Long(-5)
        .Double(0.5)
        .Str("end");
}

// Each case gets a fresh converter, so the final cursor equals the width of the one value read.
// Results pass through double to fit one table, which is exact for 32-bit integers and for the
// small longs used. The byte 02 expects 1, since true is not limited to 01.
TEST(ByteConverterTest, ReadsScalarsBigEndianAndAdvancesByTheirWidth) {
    struct Case {
        const char* name;
        const char* bytes;
        double expected;
        std::size_t width;
        double (*read)(ByteConverter&, std::span<const uint8_t>);
    };
    const Case cases[] = {
        {"int 258", "00 00 01 02", 258, 4, [](ByteConverter& c, auto b) { return double(c.GetInt32(b)); }},
        {"int -1", "FF FF FF FF", -1, 4, [](ByteConverter& c, auto b) { return double(c.GetInt32(b)); }},
        {"int min", "80 00 00 00", -2147483648.0, 4, [](ByteConverter& c, auto b) { return double(c.GetInt32(b)); }},
        {"long 42", "00 00 00 00 00 00 00 2A", 42, 8, [](ByteConverter& c, auto b) { return double(c.GetInt64(b)); }},
        {"long -1", "FF FF FF FF FF FF FF FF", -1, 8, [](ByteConverter& c, auto b) { return double(c.GetInt64(b)); }},
        {"double 1.0", "3F F0 00 00 00 00 00 00", 1.0, 8, [](ByteConverter& c, auto b) { return c.GetDouble(b); }},
        {"double -2.5", "C0 04 00 00 00 00 00 00", -2.5, 8, [](ByteConverter& c, auto b) { return c.GetDouble(b); }},
        {"bool 02", "02", 1, 1, [](ByteConverter& c, auto b) { return double(c.GetBoolean(b)); }},
        {"bool 00", "00", 0, 1, [](ByteConverter& c, auto b) { return double(c.GetBoolean(b)); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto body = HexBytes(test.bytes);
        body.push_back(0xEE);  // a following byte must not be touched
        ByteConverter converter;
        EXPECT_EQ(test.read(converter, body), test.expected);
        EXPECT_EQ(converter.CurrentIndex, test.width);
    }
}

TEST(ByteConverterTest, ScalarReadsAllocateNothing) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting is off in sanitizer builds";
    const auto body = WireBody().Int(1).Long(2).Double(3).Bool(true).Str("").Bytes();
    ByteConverter converter;
    // Starts after the body and the converter exist, so the allocations made in building the body
    // are not counted.
    support::AllocationCounter counter;
    converter.GetInt32(body);
    converter.GetInt64(body);
    converter.GetDouble(body);
    converter.GetBoolean(body);
    EXPECT_TRUE(converter.GetString(body).empty());  // an empty string fits the small-string buffer
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(ByteConverterTest, StringLengthCountsBytesNotCharacters) {
    ByteConverter converter;
    const auto empty = WireBody().Str("").Bytes();
    EXPECT_EQ(converter.GetString(empty), "");
    EXPECT_EQ(converter.CurrentIndex, 4u);

    const std::string hangul = "\xED\x95\x9C\xEA\xB8\x80";  // two Hangul syllables
    const auto body = WireBody().Str(hangul).Bytes();
    EXPECT_EQ(HexBytes("00 00 00 06"), std::vector<uint8_t>(body.begin(), body.begin() + 4));
    // The cursor belongs to the converter and still stands at 4 from the other body; without the
    // reset, text bytes would be taken as the length. The read ends at 4 + 6 = 10, as each
    // syllable takes three bytes in UTF-8.
    converter.CurrentIndex = 0;
    EXPECT_EQ(converter.GetString(body), hangul);
    EXPECT_EQ(converter.CurrentIndex, 10u);
}

// The 99 behind the count must stay unread, so the cursor stops at 4 for a list and a dictionary
// alike. DecodeList takes its count as an argument instead and leaves the whole body as surplus.
TEST(ByteConverterTest, ZeroOrNegativeCountsReadAsEmptyAndConsumeOnlyTheCount) {
    for (int32_t count : {0, -1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(count);
        const auto body = WireBody().Count(count).Int(99).Bytes();
        ByteConverter converter;
        EXPECT_TRUE(converter.GetList<int32_t>(body).empty());
        EXPECT_EQ(converter.CurrentIndex, 4u);
        converter.CurrentIndex = 0;
        EXPECT_TRUE((converter.GetDictionary<int32_t, int32_t>(body).empty()));
        EXPECT_EQ(converter.CurrentIndex, 4u);
        EXPECT_TRUE(ByteConverter::DecodeList<Int64ResponseData>(body, count).empty());
    }
}

// The second pair is dropped, but its 8 bytes still have to be read, or the fields behind the
// dictionary would shift. The cursor ends at 4 + 2 * 8 = 20, where 77 follows; stopping after the
// first pair would leave it at 12 and return the key 1.
TEST(ByteConverterTest, DictionaryKeepsFirstValueOfADuplicateKeyAndConsumesBothPairs) {
    const auto body = WireBody().Count(2).Int(1).Int(10).Int(1).Int(20).Int(77).Bytes();
    ByteConverter converter;
    const auto dictionary = converter.GetDictionary<int32_t, int32_t>(body);
    EXPECT_EQ(dictionary, (OrderedMap<int32_t, int32_t>{{1, 10}}));
    EXPECT_EQ(converter.CurrentIndex, 20u);
    EXPECT_EQ(converter.GetInt32(body), 77);
}

// A container that sorts its keys would give alpha, mid, zeta and fail both checks.
TEST(ByteConverterTest, DictionaryKeepsArrivalOrderWhenWrittenBack) {
    const auto body = WireBody().Count(3).Str("zeta").Int(1).Str("alpha").Int(2).Str("mid").Int(3).Bytes();
    const auto dictionary = ByteConverter::Decode<OrderedMap<std::string, int32_t>>(body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(ByteConverter::ToByteArray(dictionary), body);
}

TEST(ByteConverterTest, RecordReadsNestedRecordListAndDictionaryBackToBack) {
    const auto body = OuterBody().Bytes();
    ByteConverter converter;
    const Outer outer = converter.GetObject<Outer>(body);
    // The cursor must land exactly on the end; a wrong width in one field would shift the fields
    // after it.
    EXPECT_EQ(converter.CurrentIndex, body.size());
    EXPECT_EQ(outer.inner.a, 7);
    EXPECT_TRUE(outer.inner.b);
    ASSERT_EQ(outer.list.size(), 2u);
    EXPECT_EQ(outer.list[0].a, 1);
    EXPECT_FALSE(outer.list[0].b);
    EXPECT_EQ(outer.list[1].a, 2);
    EXPECT_TRUE(outer.list[1].b);
    EXPECT_EQ(outer.dictionary, (OrderedMap<std::string, int32_t>{{"k", 9}}));
    EXPECT_EQ(outer.number, -5);
    EXPECT_EQ(outer.ratio, 0.5);
    EXPECT_EQ(outer.text, "end");
    EXPECT_EQ(ByteConverter::ToByteArray(outer), body);
}

TEST(ByteConverterTest, EveryTruncatedBodyFailsAsAWholeAndLongerBodiesIgnoreTheSurplus) {
    const auto body = OuterBody().Bytes();
    // Sizes 0 to 54 include cuts exactly between two fields: a record whose last fields are
    // missing is an error, not a record with defaults.
    for (std::size_t size = 0; size < body.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(ByteConverter::Decode<Outer>(std::span(body).first(size)), DecodeError);
    }
    auto longer = body;
    longer.insert(longer.end(), {1, 2, 3});
    EXPECT_EQ(ByteConverter::Decode<Outer>(longer), ByteConverter::Decode<Outer>(body));
}

TEST(ByteConverterTest, ErrorNamesWhatRanPastTheEnd) {
    const auto body = HexBytes("00 00 00");
    try {
        ByteConverter::Decode<Int64ResponseData>(body);
        FAIL() << "decoded a 3-byte long";
    } catch (const DecodeError& error) {
        // The text is compared whole: kind and width of the value, the offset where its read
        // began, and the size of the body.
        EXPECT_STREQ(error.what(), "reading long of 8 bytes at offset 0 passes the end of the 3-byte body");
    }
}

// A negative count reads as an empty list, but a negative string length is an error. Four more
// bytes follow the length, so the failure does not come from a body that simply ended.
TEST(ByteConverterTest, NegativeStringLengthFailsTheBody) {
    const auto body = WireBody().Int(-1).Int(0).Bytes();
    EXPECT_THROW(ByteConverter::Decode<StringResponseData>(body), DecodeError);
}

// A count or length that the bytes left cannot hold fails before anything is allocated or looped
// over: a 4-byte body claiming 2^31 - 1 elements must cost neither memory nor time.
TEST(ByteConverterTest, HostileCountFailsAtOnceWithoutAllocating) {
    // The first seven cases read these four bytes as a count or length, after which no byte is
    // left, so even one-byte elements cannot fit.
    const auto hostile = WireBody().Count(0x7FFFFFFF).Bytes();
    struct Case {
        const char* name;
        void (*decode)(std::span<const uint8_t>);
    };
    // The last two cases pass the count as an argument. One skips the 4 bytes and offers an empty
    // body; the other offers 4 bytes to records of no size, which allows at most 4 of them.
    const Case cases[] = {
        {"list of int", [](auto b) { ByteConverter::Decode<std::vector<int32_t>>(b); }},
        {"list of bool", [](auto b) { ByteConverter::Decode<std::vector<bool>>(b); }},
        {"list of string", [](auto b) { ByteConverter::Decode<std::vector<std::string>>(b); }},
        {"list of records", [](auto b) { ByteConverter::Decode<std::vector<yut::NewYear2020UnitData>>(b); }},
        {"list of field-less records", [](auto b) { ByteConverter::Decode<WithEmptyList>(b); }},
        {"dictionary", [](auto b) { ByteConverter::Decode<OrderedMap<int32_t, int32_t>>(b); }},
        {"string length", [](auto b) { ByteConverter::Decode<StringResponseData>(b); }},
        {"list payload count", [](auto b) { ByteConverter::DecodeList<Int64ResponseData>(b.subspan(4), 0x7FFFFFFF); }},
        {"field-less list payload", [](auto b) { ByteConverter::DecodeList<EmptyResponseData>(b, 0x7FFFFFFF); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::size_t allocated = 0;
        {
            support::AllocationCounter counter;
            EXPECT_THROW(test.decode(hostile), DecodeError);
            allocated = counter.Bytes();
        }
        // Only the byte figure depends on the counter, so the throw above is checked in sanitizer
        // builds too.
        if (support::AllocationCounter::Available()) {
            EXPECT_LT(allocated, 1024u);  // the error message only
        }
    }
}

// The error names where the count came from: a count read from the body by its offset, the count
// of a list payload by the header that carried it.
TEST(ByteConverterTest, CountErrorsNameTheCountsPlace) {
    // Returns the error text for the searches below. If nothing is thrown it returns "no error",
    // so the search for an expected part fails and prints that.
    auto message = [](auto decode) {
        try {
            decode();
        } catch (const DecodeError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Outer's list count sits after the 5 bytes of its inner record.
    const auto body = message([] { ByteConverter::Decode<Outer>(WireBody().Int(7).Byte(1).Count(5).Bytes()); });
    EXPECT_NE(body.find("list count 5 at offset 5"), std::string::npos) << body;
    // Eight bytes hold one long, so a count of 5 is refused. The count came as an argument and has
    // no place in the body, so the message must name no offset.
    const auto header = message([] { ByteConverter::DecodeList<Int64ResponseData>(std::vector<uint8_t>(8), 5); });
    EXPECT_NE(header.find("header"), std::string::npos) << header;
    EXPECT_EQ(header.find("offset"), std::string::npos) << header;
    EXPECT_NE(header.find("5"), std::string::npos) << header;
}

TEST(ByteConverterTest, CountIsAcceptedUpToWhatTheBytesLeftCanHold) {
    // Three ints need 12 bytes: 12 left decodes, 11 left fails without reading.
    const auto exact = WireBody().Count(3).Int(1).Int(2).Int(3).Bytes();
    EXPECT_EQ(ByteConverter::Decode<std::vector<int32_t>>(exact), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_THROW(ByteConverter::Decode<std::vector<int32_t>>(std::span(exact).first(15)), DecodeError);
    // Records with no fields take no bytes: at most one per byte left.
    const auto empties = WireBody().Count(2).Byte(0).Byte(0).Bytes();
    // The two zero bytes only justify the count: the records read neither of them, and they remain
    // as surplus. Cut to 5 bytes, the body has one byte left for two records and fails.
    EXPECT_EQ(ByteConverter::Decode<WithEmptyList>(empties), WithEmptyList{std::vector<EmptyResponseData>(2)});
    EXPECT_THROW(ByteConverter::Decode<WithEmptyList>(std::span(empties).first(5)), DecodeError);
}

TEST(ByteConverterTest, CursorRunsOnAcrossListRecordsAndReturnsToZeroAfterTheBody) {
    const auto body = WireBody().Long(1).Long(2).Long(3).Bytes();
    ByteConverter converter;
    converter.GetObject<Int64ResponseData>(body);
    converter.GetObject<Int64ResponseData>(body);
    EXPECT_EQ(converter.CurrentIndex, 16u);
    EXPECT_EQ(converter.GetObject<Int64ResponseData>(body).value, 3);

    // The cursor stands at 24, the end of the body, yet this call reads from the first byte:
    // GetObject continues where the last read stopped, while ReadListBody treats the span as a
    // whole body.
    const auto list = converter.ReadListBody<Int64ResponseData>(body, 3);
    EXPECT_EQ(list.back().value, 3);
    EXPECT_EQ(converter.CurrentIndex, 0u);
    // Four records need 32 bytes and only 24 exist. The cursor has to return to 0 after a throw as
    // well, or the next use of the converter would start in the middle of a body.
    EXPECT_THROW(converter.ReadListBody<Int64ResponseData>(body, 4), DecodeError);
    EXPECT_EQ(converter.CurrentIndex, 0u);
    EXPECT_EQ(converter.ReadBody<Int64ResponseData>(body).value, 1);
}

TEST(ByteConverterTest, NestingDeeperThanTheLimitFails) {
    // Builds a chain of units from the innermost outwards: each pass moves the chain so far into
    // the list of a new outer unit. The innermost unit counts as a level, so the outermost has
    // index levels - 1; 3 levels run the loop for i = 1 and 2.
    auto nested = [](int levels) {
        yut::NewYear2020UnitData unit;
        for (int i = 1; i < levels; ++i) {
            yut::NewYear2020UnitData outer;
            outer.index = i;
            outer.groupUnits.push_back(std::move(unit));
            unit = std::move(outer);
        }
        return ByteConverter::ToByteArray(unit);
    };
    EXPECT_EQ(ByteConverter::Decode<yut::NewYear2020UnitData>(nested(ByteConverter::MaxDepth)).index,
              ByteConverter::MaxDepth - 1);
    EXPECT_THROW(ByteConverter::Decode<yut::NewYear2020UnitData>(nested(ByteConverter::MaxDepth + 1)), DecodeError);
}

// Bytes are spelled out because a round trip alone would not notice a reader and a writer that
// share the same wrong layout. The argument's type selects the width, hence the explicit int32_t
// and int64_t.
TEST(ByteConverterTest, WritesEveryKindAsTheMirrorOfReading) {
    EXPECT_EQ(ByteConverter::ToByteArray(true), HexBytes("01"));
    EXPECT_EQ(ByteConverter::ToByteArray(false), HexBytes("00"));
    EXPECT_EQ(ByteConverter::ToByteArray(int32_t{258}), HexBytes("00 00 01 02"));
    EXPECT_EQ(ByteConverter::ToByteArray(int64_t{42}), HexBytes("00 00 00 00 00 00 00 2A"));
    EXPECT_EQ(ByteConverter::ToByteArray(1.0), HexBytes("3F F0 00 00 00 00 00 00"));
    EXPECT_EQ(ByteConverter::ToByteArray(std::string("hi")), HexBytes("00 00 00 02 68 69"));
    EXPECT_EQ(ByteConverter::ToByteArray(std::vector<int32_t>{}), HexBytes("00 00 00 00"));
}

TEST(ByteConverterTest, RoundTripsScalarExtremes) {
    for (int32_t value : {0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(ByteConverter::Decode<int32_t>(ByteConverter::ToByteArray(value)), value);
    }
    for (int64_t value :
         {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        EXPECT_EQ(ByteConverter::Decode<int64_t>(ByteConverter::ToByteArray(value)), value);
    }
    // The sign is compared separately because -0.0 == 0.0 holds. NaN is tested outside the loop,
    // as it is unequal even to itself.
    for (double value : {0.0, -0.0, 1e-310, -1e300, std::numeric_limits<double>::infinity()}) {
        const double back = ByteConverter::Decode<double>(ByteConverter::ToByteArray(value));
        EXPECT_EQ(back, value);
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    EXPECT_TRUE(std::isnan(ByteConverter::Decode<double>(ByteConverter::ToByteArray(std::nan("")))));
}

TEST(ByteConverterTest, RoundTripsRandomRecords) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20200125);
    auto randomInt = [&] { return static_cast<int32_t>(random()); };
    for (int round = 0; round < 50; ++round) {
        Outer outer;
        outer.inner = {randomInt(), random() % 2 == 0};
        for (uint32_t i = random() % 5; i > 0; --i) outer.list.push_back({randomInt(), random() % 2 == 1});
        for (uint32_t i = random() % 5; i > 0; --i) outer.dictionary.TryAdd(std::to_string(random() % 4), randomInt());
        // The signed value fills the upper 32 bits and the raw unsigned one the lower. With
        // randomInt() in the lower half, a negative value would be sign-extended and set the whole
        // upper half to ones.
        outer.number = (int64_t{randomInt()} << 32) | random();
        outer.ratio = randomInt() / 7.0;
        outer.text = std::string(random() % 40, static_cast<char>('a' + random() % 26));
        EXPECT_EQ(ByteConverter::Decode<Outer>(ByteConverter::ToByteArray(outer)), outer);
    }
}

// Combine joins in argument order into a result of its own, while ReverseArray changes the vector
// it is given.
TEST(ByteConverterTest, CombineAndReverseArray) {
    const auto first = HexBytes("01 02");
    const auto second = HexBytes("03");
    EXPECT_EQ(ByteConverter::Combine(first, second), HexBytes("01 02 03"));
    auto bytes = HexBytes("01 02 03 04");
    ByteConverter::ReverseArray(bytes);
    EXPECT_EQ(bytes, HexBytes("04 03 02 01"));
}

}  // namespace
}  // namespace Kestrane::Network
