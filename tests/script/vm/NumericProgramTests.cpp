/*
 * Runs two assembled loops, an integer hash and a falling body held in a Real3, and compares each
 * with a C++ function doing the same work.
 */
#include <cstdint>
#include <cstring>

#include "AssembledPrograms.hpp"
#include "ExecutorFixture.hpp"

namespace Mivra {
namespace {

using NumericProgramTest = ExecutorTest;

// The benchmark's arithmetic loops, bit for bit against the same operations in C++.
TEST_F(NumericProgramTest, ArithmeticLoopsComputeWhatTheSameOperationsInCppCompute) {
    Function* hash = Script("Hash", OneParameter(integer), integer);
    Function* fall = Script("Fall", OneParameter(integer), Core::GetInstance().Real3Type);
    LayOut();
    WriteHashLoop(hash);
    WriteFallingBody(fall);
    Finish();

    // Zero steps covers a loop whose body does not run, and 1000 lets a small rounding difference
    // build up.
    for (int32_t steps : {0, 1, 1000}) {
        ExceptionReport report;
        EXPECT_EQ(RunInteger(hash, {steps}, report), HashDirectly(steps)) << steps;
        Call call(fall, &state);
        call.Set(0, steps);
        call.Invoke(report);
        Real3 position = call.Get<Real3>(Call::ReturnIndex);
        Real3 expected = FallDirectly(steps);
        // Comparing bytes also catches a difference in the last bit or in the sign of a zero.
        EXPECT_EQ(std::memcmp(&position, &expected, sizeof(Real3)), 0)
            << steps << ": " << position.X << " " << position.Y << " " << position.Z;
        EXPECT_FALSE(report.HasPendingException());
    }
}

}  // namespace
}  // namespace Mivra
