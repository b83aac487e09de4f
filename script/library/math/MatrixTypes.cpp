/*
 * Creates a value type for every combination of element kind, row count and column count, and
 * gives it constructors, element and row access, counts, fields and a text form. A matrix is a
 * packed row-major block without a header, so its dimensions live outside the value, in a
 * MatrixShape attached to the type and to its native functions. The same natives thus serve all
 * the matrix types and look up the shape of the function being run. BindMatrixTypes drives the
 * work: it fills the multiply-accumulate table, builds the types, adds them to the family lists
 * and at last passes them on to the Math functions. Core must already hold its element types and
 * vector families.
 */
#include "script/library/math/MatrixTypes.hpp"

#include <cstring>

#include "script/library/core/UserData.hpp"
#include "script/library/math/FrameAccess.hpp"
#include "script/library/math/MatrixFunctions.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/NativeTypes.hpp"
#include "script/types/Property.hpp"
#include "script/vm/ExecutableState.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// Relies on the shape attached when the function was bound; a native registered without Attach
// would have no dimensions to read.
MatrixShape ShapeOf(const Function& function) { return ReadUserData<MatrixShape>(*function.ComplexUserData); }

// Puts the largest valid index into the message's %d. It reports the exception but does not stop
// the native, so callers must return without touching the matrix.
void Raise(Call& call, ExceptionReport& report, const char* message, uint32_t largestIndex) {
    call.GetState()->ThrowException(report, String::Format(message, static_cast<int32_t>(largestIndex)));
}

// False, with the exception raised, for a row outside the matrix.
bool CheckRow(Call& call, ExceptionReport& report, int32_t y, const MatrixShape& shape) {
    // The cast folds both bounds into one comparison: -1 becomes 4294967295, which is not below
    // any row count.
    if (static_cast<uint32_t>(y) < shape.Rows) return true;
    Raise(call, report, "The y index used to access a component of a matrix was out of range [0-%d]", shape.Rows - 1);
    return false;
}

// The row is tested first, so (-1, 5) fails by its row. Negative indices fail like large ones.
bool CheckMatrixIndices(Call& call, ExceptionReport& report, int32_t x, int32_t y, const MatrixShape& shape) {
    if (!CheckRow(call, report, y, shape)) return false;
    if (static_cast<uint32_t>(x) < shape.Columns) return true;
    Raise(call, report, "The x index used to access a component of a matrix was out of range [0-%d]",
          shape.Columns - 1);
    return false;
}

bool CheckFlatIndex(Call& call, ExceptionReport& report, int32_t index, const MatrixShape& shape) {
    // Tests the flat range alone: a matrix of 3 rows and 2 columns accepts 0 to 5.
    if (static_cast<uint32_t>(index) < shape.ElementCount()) return true;
    Raise(call, report, "The index used to access a component of a matrix was out of the range [0-%d]",
          shape.ElementCount() - 1);
    return false;
}

// The element's bytes in the matrix at matrix.
unsigned char* Element(unsigned char* matrix, const MatrixShape& shape, uint32_t number) {
    // Does no range check; number must already be a valid row-major place.
    return matrix + number * ElementSize(shape.Kind);
}

void ZeroConstructor(Call& call, ExceptionReport&) {
    MatrixShape shape = ShapeOf(*call.GetFunction());
    // All-zero bytes mean 0.0, 0 and false, so one fill suits the three element kinds.
    std::memset(ThisBytes(call), 0, shape.ElementCount() * ElementSize(shape.Kind));
}

// One argument per element in row-major order, each in a frame slot of its own.
void ElementConstructor(Call& call, ExceptionReport&) {
    MatrixShape shape = ShapeOf(*call.GetFunction());
    unsigned char* matrix = ThisBytes(call);
    // Elements are copied singly because the arguments are not packed like the matrix. The loop
    // relies on BindMatrixType having declared one parameter per element in this same order.
    for (uint32_t i = 0; i < shape.ElementCount(); ++i)
        std::memcpy(Element(matrix, shape, i), ArgumentBytes(call, static_cast<int32_t>(i)), ElementSize(shape.Kind));
}

// The element that the arguments (y, x) name; null, with the exception raised, when they miss.
unsigned char* ElementAt(Call& call, ExceptionReport& report, const MatrixShape& shape) {
    // Scripts pass the row first, while CheckMatrixIndices takes x before y; mixing them up would
    // go unnoticed on square matrices.
    int32_t y = call.Get<int32_t>(0);
    int32_t x = call.Get<int32_t>(1);
    if (!CheckMatrixIndices(call, report, x, y, shape)) return nullptr;
    // With 3 columns, (y, x) = (1, 2) is place 1 * 3 + 2 = 5, the element that the flat index 5
    // also reaches. The casts are harmless since both indices have passed the check.
    return Element(ThisBytes(call), shape, static_cast<uint32_t>(y) * shape.Columns + static_cast<uint32_t>(x));
}

// The element that the argument index numbers in row-major order; null, with the exception
// raised, when it misses.
unsigned char* FlatElementAt(Call& call, ExceptionReport& report, const MatrixShape& shape) {
    int32_t index = call.Get<int32_t>(0);
    if (!CheckFlatIndex(call, report, index, shape)) return nullptr;
    return Element(ThisBytes(call), shape, static_cast<uint32_t>(index));
}

// The first element of the row that the argument y names; null, with the exception raised,
// when it misses.
unsigned char* RowAt(Call& call, ExceptionReport& report, const MatrixShape& shape) {
    int32_t y = call.Get<int32_t>(0);
    if (!CheckRow(call, report, y, shape)) return nullptr;
    return Element(ThisBytes(call), shape, static_cast<uint32_t>(y) * shape.Columns);
}

// Copies the Count(shape) elements at the place that Find names into the return slot...
template <unsigned char* (*Find)(Call&, ExceptionReport&, const MatrixShape&), uint32_t Count(const MatrixShape&)>
void GetAt(Call& call, ExceptionReport& report) {
    MatrixShape shape = ShapeOf(*call.GetFunction());
    // A null place means that the exception is already raised, so the return slot is left
    // unwritten.
    if (unsigned char* place = Find(call, report, shape))
        std::memcpy(ResultBytes(call), place, Count(shape) * ElementSize(shape.Kind));
}

// ... or from the argument ValueIndex into that place.
template <unsigned char* (*Find)(Call&, ExceptionReport&, const MatrixShape&), uint32_t Count(const MatrixShape&),
          int32_t ValueIndex>
void SetAt(Call& call, ExceptionReport& report) {
    // ValueIndex is the argument after the indices: 2 when a row and a column precede the value, 1
    // when a single index does. On a failed check the matrix stays unchanged.
    MatrixShape shape = ShapeOf(*call.GetFunction());
    if (unsigned char* place = Find(call, report, shape))
        std::memcpy(place, ArgumentBytes(call, ValueIndex), Count(shape) * ElementSize(shape.Kind));
}

uint32_t OneElement(const MatrixShape&) { return 1; }
// The elements of a row are adjacent, so one copy moves a whole row to or from a vector. A column
// would need a step of Columns elements between copies.
uint32_t OneRow(const MatrixShape& shape) { return shape.Columns; }

// Neither this nor an argument is read, so one getter serves the instance and the static property.
void GetCount(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(ShapeOf(*call.GetFunction()).ElementCount()));
}

// X counts along a row, so it is the number of columns; CountY is the number of rows.
void GetCountX(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(ShapeOf(*call.GetFunction()).Columns));
}

void GetCountY(Call& call, ExceptionReport&) {
    call.Set(Call::ReturnIndex, static_cast<int32_t>(ShapeOf(*call.GetFunction()).Rows));
}

// "[(m00, m01), (m10, m11)]", each element as its element type writes it.
String MatrixText(BoundType* type, const void* value) {
    // The hook receives a type and a value but no call, which is why the type carries a shape as
    // well as its functions.
    MatrixShape shape = ReadUserData<MatrixShape>(type->ComplexUserData);
    BoundType* elementType = Core::GetInstance().MatrixElementTypes[static_cast<uint32_t>(shape.Kind)];
    const auto* matrix = static_cast<const unsigned char*>(value);
    Vorn::StringBuilder text;
    auto append = [&text](const char* piece) { text.Append(piece, static_cast<uint32_t>(std::strlen(piece))); };
    append("[");
    for (uint32_t y = 0; y < shape.Rows; ++y) {
        append(y == 0 ? "(" : ", (");
        for (uint32_t x = 0; x < shape.Columns; ++x) {
            if (x != 0) append(", ");
            uint32_t number = y * shape.Columns + x;
            // Element text comes from the hook of the scalar type, which must be set before a
            // matrix is written out.
            String element = elementType->ToStringHook(elementType, matrix + number * ElementSize(shape.Kind));
            text.Append(element.Data(), element.Size());
        }
        append(")");
    }
    append("]");
    return text.ToString();
}

// Declared without a body, so an element type lacking a specialization fails at link time. The
// untyped pointers give the specializations one signature, which lets MultiplyNative pick one from
// a table by element kind.
template <typename T>
void MultiplyAccumulate(void* accumulator, const void* a, const void* b);

template <>
void MultiplyAccumulate<float>(void* accumulator, const void* a, const void* b) {
    float sum = ReadComponent<float>(static_cast<const unsigned char*>(a), 0) *
                    ReadComponent<float>(static_cast<const unsigned char*>(b), 0) +
                ReadComponent<float>(static_cast<unsigned char*>(accumulator), 0);
    WriteComponent(static_cast<unsigned char*>(accumulator), 0, sum);
}

template <>
void MultiplyAccumulate<int32_t>(void* accumulator, const void* a, const void* b) {
    // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined in C++. The
    // low 32 bits are those of the signed result: -1 times 3 is 4294967295 * 3, which wraps to
    // 4294967293, the bits of -3.
    auto product = ReadComponent<uint32_t>(static_cast<const unsigned char*>(a), 0) *
                   ReadComponent<uint32_t>(static_cast<const unsigned char*>(b), 0);
    auto sum = ReadComponent<uint32_t>(static_cast<unsigned char*>(accumulator), 0) + product;
    WriteComponent(static_cast<unsigned char*>(accumulator), 0, sum);
}

template <>
void MultiplyAccumulate<uint8_t>(void* accumulator, const void* a, const void* b) {
    // Multiplication becomes "and", addition becomes "or". A nonzero byte counts as true, and the
    // stored sum is normalized to 0 or 1.
    bool both = *static_cast<const uint8_t*>(a) != 0 && *static_cast<const uint8_t*>(b) != 0;
    auto* sum = static_cast<uint8_t*>(accumulator);
    *sum = *sum != 0 || both ? 1 : 0;
}

// The function, property getter or type keeps its own copy of the shape.
void Attach(Function* function, const MatrixShape& shape) { AttachUserData(function->MakeComplexUserData(), shape); }

void BindMatrixType(LibraryBuilder& builder, const Core& core, BoundType* type, const MatrixShape& shape) {
    AttachUserData(type->ComplexUserData, shape);
    type->ToStringHook = MatrixText;
    Type* element = core.ElementTypes[static_cast<uint32_t>(shape.Kind)];
    // The vector with as many components as the matrix has columns; families are indexed by
    // component count minus one.
    Type* row = (*core.FamilyTables[static_cast<uint32_t>(shape.Kind)])[shape.Columns - 1];
    Type* integer = core.IntegerType;
    Type* voidType = core.VoidType;
    const String y("y"), x("x"), index("index"), value("value");

    Attach(builder.AddBoundDefaultConstructor(type, ZeroConstructor), shape);
    // Named m00, m01 and so on, row by row. This order is the one in which ElementConstructor
    // stores its arguments.
    ParameterList elements;
    for (uint32_t r = 0; r < shape.Rows; ++r)
        for (uint32_t c = 0; c < shape.Columns; ++c)
            elements.PushBack(DelegateParameter{String::Format("m%u%u", r, c), element});
    Attach(builder.AddBoundConstructor(type, ElementConstructor, elements), shape);

    NativeVirtualInfo plain{};
    // Binds an instance method and attaches the shape in one step, so that a new method cannot
    // miss the record its native depends on.
    auto method = [&](const char* name, Function::NativeCallback native, const ParameterList& parameters,
                      Type* result) {
        Attach(builder.AddBoundFunction(type, String(name), native, parameters, result, 0, plain), shape);
    };
    // Get and Set are overloaded by the number of index arguments, so the Find function and
    // ValueIndex in each template must match the parameter list beside it.
    method("Get", GetAt<ElementAt, OneElement>, TwoParameters(integer, y, integer, x), element);
    method("Set", SetAt<ElementAt, OneElement, 2>, ThreeParameters(integer, y, integer, x, element, value), voidType);
    method("Get", GetAt<FlatElementAt, OneElement>, OneParameter(integer, index), element);
    method("Set", SetAt<FlatElementAt, OneElement, 1>, TwoParameters(integer, index, element, value), voidType);
    method("GetRowVector", GetAt<RowAt, OneRow>, OneParameter(integer, y), row);
    method("SetRowVector", SetAt<RowAt, OneRow, 1>, TwoParameters(integer, y, row, value), voidType);

    const std::pair<const char*, Function::NativeCallback> counts[] = {
        {"Count", GetCount}, {"CountX", GetCountX}, {"CountY", GetCountY}};
    // Each count is bound twice, as an instance and as a static property. The two getters are
    // separate functions, so each needs its own shape.
    for (const auto& [name, getter] : counts)
        for (uint32_t options : {0u, LibraryBuilder::StaticOption})
            Attach(builder.AddBoundGetterSetter(type, String(name), integer, nullptr, getter, options)->Get, shape);

    // Covers row and column indices up to 3; a larger matrix dimension would need more digits
    // here.
    constexpr char digits[] = "0123";
    for (uint32_t r = 0; r < shape.Rows; ++r)
        for (uint32_t c = 0; c < shape.Columns; ++c) {
            const char name[] = {'M', digits[r], digits[c], '\0'};
            // Must follow the same row-major formula as ElementAt, so that the field M21 and
            // Get(2, 1) reach the same bytes. With 2 columns and 4-byte elements that is (2 * 2 +
            // 1) * 4 = 20.
            auto offset = static_cast<int32_t>((r * shape.Columns + c) * ElementSize(shape.Kind));
            builder.AddBoundField(type, String(name), element, offset, 0);
        }
}

}  // namespace

void BindMatrixTypes(LibraryBuilder& builder, Core& core) {
    // The position in this table is the numeric value of ElementKind, as it is in familyLists
    // below, so the order must follow the enumeration.
    core.MatrixElementOps = {MultiplyAccumulate<float>, MultiplyAccumulate<int32_t>, MultiplyAccumulate<uint8_t>};
    Vorn::Array<BoundType*>* familyLists[ElementKindCount] = {&core.RealFamilyList, &core.IntegerFamilyList,
                                                              &core.BooleanFamilyList};
    // A local is enough: BindMatrixFunctions takes it by reference and its binder is gone when
    // that call returns.
    MatrixTypeTable table;
    for (ElementKind kind : {ElementKind::Real, ElementKind::Integer, ElementKind::Boolean}) {
        const String& elementName = core.MatrixElementTypes[static_cast<uint32_t>(kind)]->Name;
        for (uint32_t rows = MinMatrixDimension; rows <= MaxMatrixDimension; ++rows)
            for (uint32_t columns = MinMatrixDimension; columns <= MaxMatrixDimension; ++columns) {
                // The shape takes columns first, whereas the type name and the table index take
                // rows first: 3 rows and 2 columns make a name ending in "3x2".
                MatrixShape shape{columns, rows, kind};
                auto size = static_cast<int32_t>(shape.ElementCount() * ElementSize(kind));
                String name = String::Format("%s%ux%u", elementName.Data(), rows, columns);
                BoundType* type = builder.CreateBoundType(name, BoundType::ValueType, size, 0);
                BindMatrixType(builder, core, type, shape);
                table.Types[static_cast<uint32_t>(kind)][rows - MinMatrixDimension][columns - MinMatrixDimension] =
                    type;
            }
    }
    // Runs after all types exist and appends them by rows, then columns, behind whatever the lists
    // already hold.
    for (ElementKind kind : {ElementKind::Real, ElementKind::Integer, ElementKind::Boolean})
        for (const auto& byRows : table.Types[static_cast<uint32_t>(kind)])
            for (BoundType* type : byRows) familyLists[static_cast<uint32_t>(kind)]->PushBack(type);
    // Has to come last, since signatures refer to other sizes: the Transpose of a 2 x 3 matrix
    // returns the 3 x 2 type.
    BindMatrixFunctions(builder, core, table);
}

}  // namespace Mivra
