#include "script/library/values/ValueText.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "script/library/values/VectorTypes.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/vm/Any.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The longest component text: a float as "%g" ("-1.17549e-38") or an Integer as "%d".
constexpr size_t MaxComponentText = 16;

template <typename T>
T ValueAt(const void* value) {
    T read;
    std::memcpy(&read, value, sizeof(T));
    return read;
}

// The scalars of the fast paths lie in the Any's own storage.
template <typename T>
T InlineValue(const Any& value) {
    static_assert(sizeof(T) <= Any::InlineCapacity, "the value lies inline");
    return ValueAt<T>(value.Storage);
}

// The bound type of a native type that is made already, read from its identity slot without
// the look-up that may make it.
template <typename T>
const Type* MadeType() {
    return NativeTypeOf<T>().Identity;
}

// The String a String Any refers to; null for any other value and for a null String, whose text
// names the type.
const String* HeldString(const Any& value, const Type* type) {
    if (type != MadeType<String>()) return nullptr;
    static_assert(sizeof(Handle) <= Any::InlineCapacity, "handles lie inline");
    const auto& handle = *static_cast<const Handle*>(static_cast<const void*>(value.Storage));
    return static_cast<const String*>(handle.Dereference());
}

// One Boolean byte: 0 is false, any other byte true.
const char* BooleanWord(uint8_t value) { return value != 0 ? "true" : "false"; }

size_t FormatComponent(char* text, size_t room, uint8_t value) {
    return static_cast<size_t>(std::snprintf(text, room, "%s", BooleanWord(value)));
}

size_t FormatComponent(char* text, size_t room, int32_t value) {
    return static_cast<size_t>(std::snprintf(text, room, "%d", value));
}

size_t FormatComponent(char* text, size_t room, float value) {
    return static_cast<size_t>(std::snprintf(text, room, "%g", static_cast<double>(value)));
}

// "(" and the component texts joined by ", ", then ")".
template <typename Vector, typename Component>
String VectorText(BoundType*, const void* value) {
    constexpr size_t count = sizeof(Vector) / sizeof(Component);
    Component components[count];
    std::memcpy(components, value, sizeof(components));
    char text[2 + count * (MaxComponentText + 2)];
    size_t length = 0;
    text[length++] = '(';
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) {
            text[length++] = ',';
            text[length++] = ' ';
        }
        length += std::min(FormatComponent(text + length, MaxComponentText + 1, components[i]), MaxComponentText);
    }
    text[length++] = ')';
    return String(text, static_cast<uint32_t>(length));
}

// The two texts of a Boolean are made once and shared.
String BooleanText(BoundType*, const void* value) {
    static const String trueText("true");
    static const String falseText("false");
    return ValueAt<uint8_t>(value) != 0 ? trueText : falseText;
}

String IntegerText(BoundType*, const void* value) { return IntegerToString(ValueAt<int32_t>(value)); }

// The longest "%g" text of a float, and room for the NUL snprintf writes.
constexpr size_t RealTextRoom = MaxComponentText + 1;

String RealText(BoundType*, const void* value) {
    char text[RealTextRoom];
    return String(text, static_cast<uint32_t>(FormatComponent(text, sizeof(text), ValueAt<float>(value))));
}

String DoubleIntegerText(BoundType*, const void* value) {
    return String::Format("%lld", static_cast<long long>(ValueAt<int64_t>(value)));
}

String DoubleRealText(BoundType*, const void* value) { return String::Format("%g", ValueAt<double>(value)); }

String StringText(BoundType*, const void* value) { return *static_cast<const String*>(value); }

}  // namespace

// std::to_chars writes what "%d" prints, without the two formatting passes.
String IntegerToString(int32_t value) {
    char text[11];
    char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    return String(text, static_cast<uint32_t>(end - text));
}

void AppendAnyText(Vorn::StringBuilder& builder, const Any& value) {
    const Type* type = value.GetStoredType();
    if (type == nullptr) {
        builder.Append("<empty>", 7);
    } else if (const String* text = HeldString(value, type)) {
        builder.Append(text->Data(), text->Size());
    } else if (type == MadeType<int32_t>()) {
        char text[11];
        builder.Append(text, std::to_chars(text, text + sizeof(text), InlineValue<int32_t>(value)).ptr);
    } else if (type == MadeType<float>()) {
        char text[RealTextRoom];
        builder.Append(text, static_cast<uint32_t>(FormatComponent(text, sizeof(text), InlineValue<float>(value))));
    } else if (type == MadeType<bool>()) {
        const char* word = BooleanWord(InlineValue<uint8_t>(value));
        builder.Append(word, static_cast<uint32_t>(std::strlen(word)));
    } else {
        String text = value.ToString();
        builder.Append(text.Data(), text.Size());
    }
}

void AttachValueTextHooks() {
    struct Hook {
        BoundType* type;
        BoundType::ToStringRoutine text;
    };
    const Hook hooks[] = {
        {TypeId<bool>(), BooleanText},
        {TypeId<Boolean2>(), VectorText<Boolean2, uint8_t>},
        {TypeId<Boolean3>(), VectorText<Boolean3, uint8_t>},
        {TypeId<Boolean4>(), VectorText<Boolean4, uint8_t>},
        {TypeId<int32_t>(), IntegerText},
        {TypeId<Integer2>(), VectorText<Integer2, int32_t>},
        {TypeId<Integer3>(), VectorText<Integer3, int32_t>},
        {TypeId<Integer4>(), VectorText<Integer4, int32_t>},
        {TypeId<float>(), RealText},
        {TypeId<Real2>(), VectorText<Real2, float>},
        {TypeId<Real3>(), VectorText<Real3, float>},
        {TypeId<Real4>(), VectorText<Real4, float>},
        {TypeId<int64_t>(), DoubleIntegerText},
        {TypeId<double>(), DoubleRealText},
    };
    for (const Hook& hook : hooks) hook.type->ToStringHook = hook.text;
}

void AttachStringTextHook() { TypeId<String>()->ToStringHook = StringText; }

}  // namespace Mivra
