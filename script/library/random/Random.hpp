#pragma once

#include <cstdint>

#include "script/library/values/VectorTypes.hpp"

namespace Mivra {

class BoundType;
class LibraryBuilder;

// The object of the script type Random: a linear congruential generator. Every draw advances
// the state and gives a number from 0 to 32767; each member consumes its draws in a fixed order
// and shapes them with fixed single-precision formulas, so a given seed gives the same results
// on every run.
struct Random {
    // The largest number a draw gives.
    static constexpr int32_t MaxInteger = 32767;
    // The state of the last draw of any generator, which seeds the next generator made without
    // a seed.
    static inline uint32_t LastRandomState = 1299827;

    // Seeded from the processor clock mixed with the last state drawn anywhere.
    Random();
    explicit Random(int32_t seed);

    int32_t GetSeed() const { return static_cast<int32_t>(Seed); }
    // Restarts the sequence of the seed.
    void SetSeed(int32_t seed);

    // One draw.
    uint32_t Draw();
    // The draw scaled to 0 ... 1, both included.
    float DrawUnitReal();

    bool DrawBoolean();
    int32_t DrawInteger();
    int32_t RangeInclusiveMax(int32_t min, int32_t max);
    int32_t RangeExclusiveMax(int32_t min, int32_t max);
    float Range(float min, float max);
    int32_t IntegerVariance(int32_t baseValue, int32_t variance);
    float RealVariance(float baseValue, float variance);
    // 1 to sides; 0 for no sides and 1 for a negative count.
    int32_t DieRoll(int32_t sides);
    bool Probability(float probabilityOfTrue);
    Real2 UnitReal2();
    // A direction of a length between the cube roots of the two lengths.
    Real2 BoundedReal2(float minLength, float maxLength);
    Real3 UnitReal3();
    Real3 BoundedReal3(float minLength, float maxLength);
    // A uniformly distributed rotation.
    Quaternion Rotation();
    // A normal distribution clipped at three standard deviations and mapped so that one
    // standard deviation spans a third of the range on either side of the center.
    float BellCurve(float center, float range, float standardDeviation);
    float BellCurveAround(float center, float range);
    // Values from 0 to 1.
    float UnitBellCurve();

    // The generator state, advanced by every draw.
    uint32_t State;
    // What the generator was last seeded with.
    uint32_t Seed;
};

// Adds the constructors, the destructor and every member of Random.
void BindRandom(LibraryBuilder& builder, BoundType* type);

}  // namespace Mivra
