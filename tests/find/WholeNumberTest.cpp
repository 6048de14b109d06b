/*
 * Tests ReadWholeNumber, which reads the number a stored cell begins with as a WholeNumber, scaled
 * by decimalPlaces and cut toward zero. The first test checks many cell forms against the reading
 * of plain digits. The second checks that values compare by size at any length, far past what a
 * machine word holds.
 */
#include "find/WholeNumber.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/CatalogueFixture.h"

namespace kestavel {
namespace {

using test::Stored;

// Stores the UTF-8 text first, so the reader sees catalogue bytes as it does for real cells.
WholeNumber Read(std::string_view utf8, int decimalPlaces = 0) {
    return ReadWholeNumber(Stored(utf8), decimalPlaces);
}

// For example, "1.25" with 4 places reads as 12500, and "-12.9" is cut to -12. Reading stops at
// the first character that cannot continue a number, so "1,000" gives 1 and a bare "e" adds
// nothing. A cell with no digits reads as 0, and full-width digits and signs count like ASCII
// ones.
TEST(WholeNumber, ReadsTheNumberACellBeginsWith) {
    struct Case {
        const char* cell;
        int decimalPlaces;
        const char* same;  // plain digits of the expected value
    };
    const Case cases[] = {
        {"12.3", 0, "12"},     {"12.9", 0, "12"},    {"-12.9", 0, "-12"},  {"  42abc", 0, "42"},
        {"+7", 0, "7"},        {"1.5e3", 0, "1500"}, {"15E-1", 0, "1"},    {"2e", 0, "2"},
        {"3e+", 0, "3"},       {".75", 4, "7500"},   {"1.25", 4, "12500"}, {"1.2", 4, "12000"},
        {"0.00009", 4, "0"},   {"-0.5", 0, "0"},     {"000123", 0, "123"}, {"１２３", 0, "123"},
        {"－４．５", 0, "-4"}, {"　８", 0, "8"},     {"", 0, "0"},         {"abc", 0, "0"},
        {".", 0, "0"},         {"-", 0, "0"},        {"1,000", 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(Read(c.cell, c.decimalPlaces), Read(c.same));
    }
}

TEST(WholeNumber, OrdersByValueHoweverLong) {
    // Ascending; ids past 32 and 64 bits and far longer texts keep their numeric order.
    const std::vector<std::string> ascending = {
        "-100000000000000000000000",
        "-9223372036854775809",
        "-10",
        "-9",
        "0",
        "9",
        "10",
        "2147483647",
        "2147483648",
        "4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "18446744073709551616",
        "1e20",
        "100000000000000000001",
        "1234567890123456789012345",
        "1234567890123456789012346",
        "1234567890123456789100000",
        "123456789012345678901234567890",
        "1e40",
        "1e1000000",
    };
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(ascending[i] + " < " + ascending[i + 1]);
        EXPECT_LT(Read(ascending[i]), Read(ascending[i + 1]));
        EXPECT_GT(Read(ascending[i + 1]), Read(ascending[i]));
    }
    // A fraction is dropped however long the whole part, and exponents expand exactly: 1e40 equals
    // 1 followed by forty zeros.
    EXPECT_EQ(Read("123456789012345678901234567890.9"), Read("123456789012345678901234567890"));
    EXPECT_EQ(Read("1e40"), Read("10000000000000000000000000000000000000000"));
    EXPECT_EQ(Read("1234567890123456789010000"), Read("123456789012345678901e4"));
    EXPECT_EQ(Read("-1234567890123456789012345.6"), Read("-1234567890123456789012345"));
}

}  // namespace
}  // namespace kestavel
