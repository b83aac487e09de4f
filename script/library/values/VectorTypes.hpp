#pragma once

#include <cstdint>

namespace Mivra {

// The native layouts of the Core library's vector value types and of Quaternion: components
// packed in the order X, Y, Z, W without gaps. A Boolean component is one byte: 0 is false,
// any other byte true, and true is written as 1. A Quaternion's W is its scalar part.
struct Boolean2 {
    uint8_t X, Y;
};
struct Boolean3 {
    uint8_t X, Y, Z;
};
struct Boolean4 {
    uint8_t X, Y, Z, W;
};
struct Integer2 {
    int32_t X, Y;
};
struct Integer3 {
    int32_t X, Y, Z;
};
struct Integer4 {
    int32_t X, Y, Z, W;
};
struct Real2 {
    float X, Y;
};
struct Real3 {
    float X, Y, Z;
};
struct Real4 {
    float X, Y, Z, W;
};
struct Quaternion {
    float X, Y, Z, W;
};

static_assert(sizeof(Boolean2) == 2 && sizeof(Boolean3) == 3 && sizeof(Boolean4) == 4);
static_assert(sizeof(Integer2) == 8 && sizeof(Integer3) == 12 && sizeof(Integer4) == 16);
static_assert(sizeof(Real2) == 8 && sizeof(Real3) == 12 && sizeof(Real4) == 16 && sizeof(Quaternion) == 16);

}  // namespace Mivra
