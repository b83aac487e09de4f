/*
 * Binds one native class to script purely through the binding templates and checks what they
 * produce. The fixture registers constructors, a destructor, methods and properties of Gauge, then
 * finishes the library. The tests compare the derived signatures, call the generated thunks with
 * real arguments, look up properties and watch destruction. Gauges report their end in a list
 * shared by the whole program, so a test that reads the list has to clear it first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../CoreCall.hpp"
#include "script/library/core/Binding.hpp"
#include "script/library/values/VectorTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/HeapObjects.hpp"
#include "script/vm/NativeLibrary.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Filled by every Gauge destructor, so it also collects labels from tests that never look at it.
std::vector<std::string> destroyed;

// A native class bound through the templates only.
struct Gauge {
    Gauge() = default;
    Gauge(int32_t start, const String& label) : Total(start), Label(label) {}
    ~Gauge() { destroyed.push_back(Label.Data()); }

    // Every kind of argument, each at its own frame slot, read back as one text.
    String Describe(bool flag, int32_t integer, float real, int64_t wide, double precise, Real3 vector,
                    const String& text, const Any& any, const Handle& handle) const {
        // The flag prints as 0 or 1 only, so a Boolean byte that was not normalised would show.
        // The handle is checked by object identity, which proves that it arrived intact and refers
        // to the very object the method runs on.
        return String::Format("%d %d %g %lld %g (%g %g %g) %s %s %s", flag, integer, real, static_cast<long long>(wide),
                              precise, vector.X, vector.Y, vector.Z, text.Data(), any.ToString().Data(),
                              handle.Dereference() == this ? "self" : "other");
    }
    void Add(int32_t amount) { Total += amount; }
    int32_t GetTotal() const { return Total; }
    void SetTotal(int32_t total) { Total = total; }
    // Takes a float while GetTotal returns an integer, which makes the pair unfit to form one
    // property.
    void SetRatio(float ratio) { Total = static_cast<int32_t>(ratio); }
    static Any Echo(const Any& value) { return value; }
    static int32_t Twice(int32_t value) { return 2 * value; }
    // Swapping the arguments changes the sign of the result, so the test notices if the slots are
    // read in the wrong order.
    static int32_t Difference(int32_t oldValue, int32_t newValue) { return newValue - oldValue; }

    int32_t Total = 0;
    String Label;
};

// A free function has no object, so a property built on it becomes static.
int32_t ReadLimit() { return 99; }

class BindingTest : public testing::Test {
protected:
    BindingTest() {
        LibraryBuilder& builder = natives.builder;
        gauge = natives.Class("Gauge", nullptr, sizeof(Gauge));
        defaultConstructor = BindConstructor<Gauge>(builder, gauge);
        labelledConstructor = BindConstructor<Gauge, int32_t, String>(builder, gauge, "start, label");
        BindDestructor<Gauge>(builder, gauge);
        describe = BindMethod<&Gauge::Describe>(builder, gauge, "Describe");
        // One name more than there are parameters: the surplus is dropped and the signature shows
        // only amount.
        add = BindMethod<&Gauge::Add>(builder, gauge, "Add", "amount, ignored");
        echo = BindMethod<&Gauge::Echo>(builder, gauge, "Echo");
        // The names are parted by a blank here and by a comma in the labelled constructor; both
        // forms must give the same kind of signature.
        difference = BindMethod<&Gauge::Difference>(builder, gauge, "Difference", "oldValue newValue");
        twice = BindMethod<&Gauge::Twice>(builder, gauge, "Twice", "value");
        // The same native is bound a second time under another name, so that the two thunk
        // addresses can be compared.
        also = BindMethod<&Gauge::Twice>(builder, gauge, "AlsoTwice");
        total = BindGetterSetter<&Gauge::GetTotal, &Gauge::SetTotal>(builder, gauge, "Total");
        mismatched = BindGetterSetter<&Gauge::GetTotal, &Gauge::SetRatio>(builder, gauge, "Ratio");
        limit = BindGetterSetter<ReadLimit>(builder, gauge, "Limit");
        natives.Finish();
    }

    Handle NewGauge(int32_t start, const char* label) {
        // Allocation gives only the memory. The object exists once the constructor has been
        // invoked with the handle as this, so nothing may use it in between.
        Handle handle = state.AllocateHeapObject(gauge, report, 0);
        Invoke(state, report, labelledConstructor, &handle, start, String(label));
        return handle;
    }

    // The reference is good only while some handle keeps the object alive.
    static Gauge& Object(const Handle& handle) { return *static_cast<Gauge*>(handle.Dereference()); }

    // Comes before the state so that it is destroyed later: the state's remaining Gauges still
    // need their type and its destructor.
    NativeLibrary natives;
    BoundType* gauge = nullptr;
    Function* defaultConstructor = nullptr;
    Function* labelledConstructor = nullptr;
    Function* describe = nullptr;
    Function* add = nullptr;
    Function* echo = nullptr;
    Function* difference = nullptr;
    Function* twice = nullptr;
    Function* also = nullptr;
    Property* total = nullptr;
    Property* mismatched = nullptr;
    Property* limit = nullptr;
    ExecutableState state;
    ExceptionReport report;
};

TEST_F(BindingTest, SignaturesComeFromTheNativesTypesAndTheNameText) {
    // Parameters bound without names print as bare types. A getter's function name is made from
    // the property name, so Limit gives [GetLimit].
    const std::pair<Function*, const char*> expected[] = {
        {labelledConstructor, "[Constructor](start : Integer, label : String)"},
        {defaultConstructor, "[Constructor]()"},
        {describe, "Describe(Boolean, Integer, Real, DoubleInteger, DoubleReal, Real3, String, any, AnyHandle) : String"},
        {add, "Add(amount : Integer)"},
        {echo, "[Static] Echo(any) : any"},
        {difference, "[Static] Difference(oldValue : Integer, newValue : Integer) : Integer"},
        {twice, "[Static] Twice(value : Integer) : Integer"},
        {limit->Get, "[Static] [GetLimit]() : Integer"},
    };
    for (const auto& [function, text] : expected) {
        ASSERT_NE(function, nullptr) << text;
        EXPECT_STREQ(function->ToString().Data(), text);
    }
    EXPECT_EQ(gauge->Constructors.Size(), 2u);
    EXPECT_EQ(twice->BoundFunction, also->BoundFunction) << "two names of one native share its thunk";
    EXPECT_NE(add->BoundFunction, twice->BoundFunction);
}

TEST_F(BindingTest, ThunksReadEveryArgumentFromItsSlotAndStoreTheResult) {
    Handle self = NewGauge(5, "dial");
    EXPECT_EQ(Object(self).Total, 5);
    EXPECT_EQ(Object(self).Label, String("dial"));

    Real3 vector{1.5f, -2, 3};
    Any any = AnyOf(7, TypeId<int32_t>());
    // Each argument has a distinct value, and sizes from one byte up to whole vectors and strings
    // are mixed, so a thunk reading from a wrong offset changes the text.
    String text = Invoke<String>(state, report, describe, &self, uint8_t{2}, -9, 0.25f, int64_t{1} << 40, 0.125,
                                 vector, String("words"), any, self);
    EXPECT_STREQ(text.Data(), "1 -9 0.25 1099511627776 0.125 (1.5 -2 3) words 7 self")
        << "a Boolean byte other than 0 reads as true";

    // The total goes from 5 to 9 through Add, is read back by the getter, and is then replaced by
    // 20 through the setter.
    Invoke(state, report, add, &self, 4);
    EXPECT_EQ(Invoke<int32_t>(state, report, total->Get, &self), 9);
    Invoke(state, report, total->Set, &self, 20);
    EXPECT_EQ(Object(self).Total, 20);
    EXPECT_EQ(Invoke<int32_t>(state, report, twice, nullptr, 21), 42);
    EXPECT_EQ(Invoke<int32_t>(state, report, difference, nullptr, 5, 12), 7);
    EXPECT_EQ(Invoke<int32_t>(state, report, limit->Get, nullptr), 99);
    {
        // The call is built by hand because the test looks into the frame afterwards: the flag
        // must say that a result was written, and the returned Any is read in place while the call
        // still owns it.
        Call call(echo, &state);
        WriteArgument(call, 0, StringAny(String("round trip"), state));
        call.Invoke(report);
        EXPECT_NE(call.GetFrame()->Flags & CallFrame::ReturnWritten, 0u);
        EXPECT_STREQ(static_cast<Any*>(call.GetArgumentPointer(Call::ReturnIndex, AnySize, nullptr, 0, 0))->ToString().Data(),
                     "round trip");
    }
    EXPECT_FALSE(report.HasPendingException());
}

TEST_F(BindingTest, APropertyWhoseTypesDifferIsNotRegistered) {
    // The mismatch is reported by a null result, and the name must not be left behind in the
    // type's property table.
    EXPECT_EQ(mismatched, nullptr);
    EXPECT_EQ(gauge->GetInstanceGetterSetter(String("Ratio")), nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(gauge->GetInstanceGetterSetter(String("Total")), total);
    EXPECT_EQ(limit->IsStatic, 1);
    // Binding a getter alone leaves the setter null, which makes the property read-only.
    EXPECT_EQ(limit->Set, nullptr);
}

TEST_F(BindingTest, TheDestructorRunsWhenTheLastReferenceGoes) {
    // Gauges destroyed by earlier tests have left their labels here.
    destroyed.clear();
    {
        Handle self = NewGauge(1, "temporary");
        Handle other = state.AllocateDefaultConstructedHeapObject(gauge, report, 0);
        EXPECT_EQ(Object(other).Total, 0);
    }
    // Locals are destroyed in reverse order, so the default-constructed Gauge with its empty label
    // goes before the labelled one.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"", "temporary"}));
}

}  // namespace
}  // namespace Mivra
