#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "script/compiler/RealLiteral.hpp"

// Real literal texts read to the very bits that strtod gives, and single precision ones to those
// that strtof gives, across the short decimals that are read without them and the texts that go
// to them.

namespace Mivra {
namespace {

uint64_t Bits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Both precisions of the text, each read as the C runtime reads it.
void ExpectAsStrtod(const std::string& text) {
    EXPECT_EQ(Bits(RealLiteralValue(text.c_str())), Bits(std::strtod(text.c_str(), nullptr))) << text;
    EXPECT_EQ(Bits(SingleRealLiteralValue(text.c_str())), Bits(std::strtof(text.c_str(), nullptr))) << text;
}

TEST(RealLiteralTest, ReadsEveryFormAsStrtodDoes) {
    const char* texts[] = {
        // Short decimals, with and without the suffix, leading and trailing zeros.
        "0", "0.0", "1.5", "1.5d", "0.1", "0.3", "2.675", "007.250", "1.", "1.d", "123456.789",
        // At and beyond the integers that a double holds exactly, and the exact powers of ten.
        "9007199254740992", "9007199254740993", "9007199254740993.0", "900719925474099.3",
        "0.1234567890123456789012", "0.12345678901234567890123", "1.0000000000000000000000",
        "0.0000000000000000000001", "0.00000000000000000000001",
        // Halfway cases and values that round differently as single and double precision.
        "0.30000000000000004", "3.4028235677973366e38", "1.00000005960464477539062",
        // Exponents, huge and tiny values, and texts that stop early.
        "1e5", "3e-2", "1.5e+300", "2.5e-320", "1e400", "1.5.2", "1e+", "12x",
        // Exponents read without strtod, at and beyond the exact powers, and texts that stop
        // within one.
        "1.0e-2", "1.0e-2d", "2.5e0", "1E5", "1e+5", "5e22", "5e23", "1e-22", "1e-23", "0.5e-22",
        "123.456e-20", "9007199254740993e1", "9007199254740992e22", "4.9e-324", "1e0022", "1e-0022",
        "1e1234", "1ed", "1e-", "1e5x", "1e5.5",
        // At and beyond the integers and the powers of ten that a single holds exactly, and
        // decimals whose double rounds to a tie of two singles.
        "16777216", "16777217", "16777217.0", "1677721.7", "0.1234567891", "0.12345678912", "1e10", "1e11",
        "1e-10", "1e-11", "16777215e10", "16777215e-10", "3.4028235e38", "1.17549435e-38", "1.4e-45",
        "0.1000000000", "2.00000011920928955078125", "1.000000059604644775390625", "8388609e1", "33554433",
    };
    for (const char* text : texts) ExpectAsStrtod(text);
}

TEST(RealLiteralTest, ReadsRandomShortDecimalsAsStrtodDoes) {
    std::mt19937_64 random(45);
    for (int i = 0; i < 20000; ++i) {
        std::string whole = std::to_string(random() % 100000000);
        std::string fraction = std::to_string(random());
        fraction.resize(random() % (fraction.size() + 1));
        ExpectAsStrtod(whole + "." + fraction);
        ExpectAsStrtod(whole + "." + fraction + "d");
        const long exponent = static_cast<long>(random() % 61) - 30;
        ExpectAsStrtod(whole + "." + fraction + "e" + std::to_string(exponent));
        // Within the range that a single reads without strtof.
        const std::string shortWhole = std::to_string(random() % 20000000);
        const std::string shortFraction = fraction.substr(0, random() % 11);
        ExpectAsStrtod(shortWhole + "." + shortFraction + "e" + std::to_string(static_cast<long>(random() % 21) - 10));
    }
}

}  // namespace
}  // namespace Mivra
