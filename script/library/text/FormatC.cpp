#include "script/library/text/FormatC.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "script/library/text/TextNatives.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/AnyType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Function.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Type.hpp"
#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/ValueLayout.hpp"
#include "support/StringBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The states of the specifier parse. Each tries its transitions in order; the first character
// class that holds the byte gives the next state.
enum class FormatState : uint8_t {
    Root,
    ParsedFlags,
    ParsedWidthStar,
    ParsedWidthNumber,
    ParsedPrecisionDot,
    ParsedPrecisionStar,
    ParsedPrecisionNumber,
    ParsedSpecifier,
};

// A set of bytes and the state it leads to.
struct FormatCharClass {
    std::array<bool, 256> Bytes{};
    FormatState Target;

    constexpr FormatCharClass(std::string_view bytes, FormatState target) : Target(target) {
        for (char byte : bytes) Bytes[static_cast<unsigned char>(byte)] = true;
    }
    constexpr bool Holds(char byte) const { return Bytes[static_cast<unsigned char>(byte)]; }
};

constexpr std::string_view FlagBytes = "-+ #0";
constexpr std::string_view Digits = "0123456789";

constexpr FormatCharClass Flags{FlagBytes, FormatState::ParsedFlags};
constexpr FormatCharClass FlagsLoop{FlagBytes, FormatState::ParsedFlags};
constexpr FormatCharClass WidthStar{"*", FormatState::ParsedWidthStar};
constexpr FormatCharClass WidthNumber{Digits, FormatState::ParsedWidthNumber};
constexpr FormatCharClass WidthNumberLoop{Digits, FormatState::ParsedWidthNumber};
constexpr FormatCharClass PrecisionDot{".", FormatState::ParsedPrecisionDot};
constexpr FormatCharClass PrecisionStar{"*", FormatState::ParsedPrecisionStar};
constexpr FormatCharClass PrecisionNumber{Digits, FormatState::ParsedPrecisionNumber};
constexpr FormatCharClass PrecisionNumberLoop{Digits, FormatState::ParsedPrecisionNumber};
constexpr FormatCharClass Specifiers{"diuoxXfFeEgGaAcsp%", FormatState::ParsedSpecifier};

// The transitions of each state, in the order they are tried. The order gives '0' its meaning:
// right after '%' it is a flag, after a flag it begins the width.
struct Transitions {
    std::array<const FormatCharClass*, 5> Classes;
};
constexpr Transitions StateTransitions[] = {
    /* Root */ {{&Flags, &WidthStar, &WidthNumber, &PrecisionDot, &Specifiers}},
    /* ParsedFlags */ {{&WidthStar, &WidthNumber, &PrecisionDot, &Specifiers, &FlagsLoop}},
    /* ParsedWidthStar */ {{&PrecisionDot, &Specifiers}},
    /* ParsedWidthNumber */ {{&PrecisionDot, &Specifiers, &WidthNumberLoop}},
    /* ParsedPrecisionDot */ {{&PrecisionStar, &PrecisionNumber}},
    /* ParsedPrecisionStar */ {{&Specifiers}},
    /* ParsedPrecisionNumber */ {{&Specifiers, &PrecisionNumberLoop}},
    /* ParsedSpecifier */ {{}},
};

// How a conversion takes its value.
enum class FormatSpecKind : uint8_t { Real, Integral, Pointer, Text };

FormatSpecKind KindOf(char conversion) {
    switch (conversion) {
        case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
            return FormatSpecKind::Real;
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
            return FormatSpecKind::Integral;
        case 'p':
            return FormatSpecKind::Pointer;
        default:
            return FormatSpecKind::Text;
    }
}

// The length of the specifier that starts with the '%' at format[start], through its
// conversion byte; or, when a byte has no transition, the negative of the length through that
// byte. The end of the format counts as a zero byte.
ptrdiff_t ParseSpecifier(std::string_view format, size_t start) {
    FormatState state = FormatState::Root;
    for (size_t at = start + 1;; ++at) {
        char byte = at < format.size() ? format[at] : '\0';
        const FormatCharClass* next = nullptr;
        for (const FormatCharClass* candidate : StateTransitions[static_cast<size_t>(state)].Classes)
            if (candidate != nullptr && candidate->Holds(byte)) {
                next = candidate;
                break;
            }
        ptrdiff_t length = static_cast<ptrdiff_t>(at - start + 1);
        if (next == nullptr) return -length;
        state = next->Target;
        if (state == FormatState::ParsedSpecifier) return length;
    }
}

// The largest width or precision of one specifier.
constexpr int MaxPieceLength = 16 * 1024 * 1024;

// A width or precision given by '*'. A negative value is passed on as it is: the C formatting
// then left-justifies or ignores the precision.
struct StarValue {
    bool Given = false;
    int Value = 0;
};

Vorn::String TypeNameOf(const Any& value) {
    return value.StoredType != nullptr ? value.StoredType->GetTypeName() : String("<empty>");
}

bool HoldsType(const Any& value, Type* type) { return value.StoredType != nullptr && IsSame(value.StoredType, type); }

// A Real toward zero, saturated at the 64-bit limits; NaN gives 0.
int64_t TowardZero(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775808.0) return INT64_MAX;
    if (value < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// One call of FormatC: the arguments, the output and the scratch buffer of the C formatting.
class FormatCall {
public:
    FormatCall(Call& call, ExceptionReport& report, uint32_t argumentCount)
        : call(call), report(report), argumentCount(argumentCount) {}

    // Formats the whole format; false after a raise.
    bool Run(std::string_view format) {
        size_t at = 0;
        while (at < format.size()) {
            const void* percent = std::memchr(format.data() + at, '%', format.size() - at);
            size_t literalEnd = percent != nullptr ? static_cast<size_t>(static_cast<const char*>(percent) - format.data())
                                                   : format.size();
            out.Append(format.data() + at, static_cast<uint32_t>(literalEnd - at));
            if (literalEnd == format.size()) break;
            ptrdiff_t length = ParseSpecifier(format, literalEnd);
            if (length < 0) return InvalidSpecifier(format.substr(literalEnd, static_cast<size_t>(-length)));
            if (!FormatSpecifier(std::string(format.substr(literalEnd, static_cast<size_t>(length))))) return false;
            at = literalEnd + static_cast<size_t>(length);
        }
        if (consumed != argumentCount)
            return Raise("There are more arguments then there are '%' format specifiers or '*' operators");
        return true;
    }

    // The text made; none when it would pass the longest String.
    std::optional<String> Result() const {
        String text;
        if (!out.TryToString(text)) return std::nullopt;
        return text;
    }

private:
    bool Raise(const String& message) {
        call.GetState()->ThrowException(report, message);
        return false;
    }
    bool Raise(const char* message) { return Raise(String(message)); }

    // The specifier through the offending byte; a zero byte (the end of the format) is not quoted.
    bool InvalidSpecifier(std::string_view specifier) {
        if (!specifier.empty() && specifier.back() == '\0') specifier.remove_suffix(1);
        std::string text = "Invalid or unsupported format specifier: '" + std::string(specifier) + "'";
        return Raise(String(text.data(), static_cast<uint32_t>(text.size())));
    }

    // The next argument, counted; null, with the exception raised, when none is left.
    const Any* NextArgument() {
        if (consumed == argumentCount) {
            Raise("There are more '%' format specifiers or '*' operators then there are arguments");
            return nullptr;
        }
        ++consumed;
        return static_cast<const Any*>(call.GetArgumentPointer(static_cast<int32_t>(consumed), AnySize, nullptr, 0, 0));
    }

    bool FormatSpecifier(std::string specifier) {
        StarValue width;
        StarValue precision;
        for (size_t i = 0; i < specifier.size(); ++i) {
            if (specifier[i] != '*') continue;
            bool isPrecision = specifier[i - 1] == '.';
            const Any* star = NextArgument();
            if (star == nullptr) return false;
            if (!HoldsType(*star, Core::GetInstance().IntegerType))
                return Raise(String::Format(
                    "When using * for %s an Integer must be provided before the argument, instead we found '%s' of "
                    "type '%s' for the '%s' format specifier",
                    isPrecision ? "precision" : "width", star->ToString().Data(), TypeNameOf(*star).Data(),
                    specifier.c_str()));
            StarValue& target = isPrecision ? precision : width;
            target.Given = true;
            std::memcpy(&target.Value, star->GetData(), sizeof(int32_t));
        }
        const Any* value = NextArgument();
        if (value == nullptr) return false;
        switch (KindOf(specifier.back())) {
            case FormatSpecKind::Real:
                return FormatReal(specifier, width, precision, *value);
            case FormatSpecKind::Integral:
                return FormatIntegral(specifier, width, precision, *value);
            case FormatSpecKind::Pointer:
                return FormatPointer(specifier, width, precision, *value);
            case FormatSpecKind::Text:
                return FormatText(specifier, width, precision, *value);
        }
        return false;
    }

    // Calls use with the value when it is of one of the four number types; false otherwise.
    template <typename Use>
    static bool WithNumber(const Any& value, Use use) {
        const Core& core = Core::GetInstance();
        const void* data = value.GetData();
        if (HoldsType(value, core.IntegerType))
            use(Load<int32_t>(data));
        else if (HoldsType(value, core.DoubleIntegerType))
            use(Load<int64_t>(data));
        else if (HoldsType(value, core.RealType))
            use(static_cast<double>(Load<float>(data)));
        else if (HoldsType(value, core.DoubleRealType))
            use(Load<double>(data));
        else
            return false;
        return true;
    }

    template <typename T>
    static T Load(const void* data) {
        T value;
        std::memcpy(&value, data, sizeof(T));
        return value;
    }

    bool WrongNumberType(const std::string& specifier, const Any& value) {
        return Raise(String::Format("The format specifier '%s' requires an integral or real type, instead we got '%s' "
                                    "of type '%s'",
                                    specifier.c_str(), value.ToString().Data(), TypeNameOf(value).Data()));
    }

    bool FormatReal(const std::string& specifier, StarValue width, StarValue precision, const Any& value) {
        double number = 0;
        if (!WithNumber(value, [&number](auto source) { number = static_cast<double>(source); }))
            return WrongNumberType(specifier, value);
        return Print(specifier, width, precision, value, number);
    }

    // The value is formatted as a 64-bit number: "ll" goes in before the conversion byte.
    bool FormatIntegral(const std::string& specifier, StarValue width, StarValue precision, const Any& value) {
        long long number = 0;
        bool read = WithNumber(value, [&number](auto source) {
            if constexpr (std::is_floating_point_v<decltype(source)>)
                number = TowardZero(source);
            else
                number = source;
        });
        if (!read) return WrongNumberType(specifier, value);
        std::string wide = specifier;
        wide.insert(wide.size() - 1, "ll");
        return Print(wide, width, precision, value, number);
    }

    // The address of the object a handle refers to (0 for null), or a delegate's function.
    bool FormatPointer(const std::string& specifier, StarValue width, StarValue precision, const Any& value) {
        const void* address = nullptr;
        if (Type::IsHandleType(value.StoredType))
            address = static_cast<const Handle*>(value.GetData())->Dereference();
        else if (Type::IsDelegateType(value.StoredType))
            address = reinterpret_cast<const void*>(static_cast<const Delegate*>(value.GetData())->CalledFunction);
        else
            return Raise(String::Format("The format specifier '%s' requires a class, ref struct, or delegate type. "
                                        "Instead we got '%s' of type '%s'",
                                        specifier.c_str(), value.ToString().Data(), TypeNameOf(value).Data()));
        return Print(specifier, width, precision, value, address);
    }

    // Any value prints as its text, and 'c' as one character (CharacterOf).
    bool FormatText(const std::string& specifier, StarValue width, StarValue precision, const Any& value) {
        if (specifier.back() == 'c') return Print(specifier, width, precision, value, CharacterOf(value));
        return Print(specifier, width, precision, value, value.ToString().Data());
    }

    // The character that 'c' prints: an Integer or DoubleInteger is its code, of which the C
    // formatting keeps the low byte; any other value gives the first byte of its text.
    static int CharacterOf(const Any& value) {
        const Core& core = Core::GetInstance();
        if (HoldsType(value, core.IntegerType)) return Load<int32_t>(value.GetData());
        if (HoldsType(value, core.DoubleIntegerType)) return static_cast<int>(Load<int64_t>(value.GetData()));
        return value.ToString().Data()[0];
    }

    // True when a star value or a number written in the specifier exceeds MaxPieceLength.
    static bool Oversized(const std::string& specifier, StarValue width, StarValue precision) {
        for (StarValue star : {width, precision})
            if (star.Given && std::abs(int64_t{star.Value}) > MaxPieceLength) return true;
        int64_t number = 0;
        for (char byte : specifier) {
            number = byte >= '0' && byte <= '9' ? std::min<int64_t>(number * 10 + (byte - '0'), INT64_C(1) << 40) : 0;
            if (number > MaxPieceLength) return true;
        }
        return false;
    }

    // Runs the C formatting of the specifier with the stars that were given and the value.
    template <typename Value>
    static int CFormat(char* buffer, size_t size, const char* specifier, StarValue width, StarValue precision,
                       Value value) {
        if (width.Given && precision.Given)
            return std::snprintf(buffer, size, specifier, width.Value, precision.Value, value);
        if (width.Given) return std::snprintf(buffer, size, specifier, width.Value, value);
        if (precision.Given) return std::snprintf(buffer, size, specifier, precision.Value, value);
        return std::snprintf(buffer, size, specifier, value);
    }

    // Measures the piece, formats it into the scratch buffer and appends it up to its first zero
    // byte. A width or precision beyond MaxPieceLength is refused like a specifier the C library
    // refuses, before the C library spends time on it, so that a script cannot exhaust the memory.
    template <typename Value>
    bool Print(const std::string& specifier, StarValue width, StarValue precision, const Any& argument, Value value) {
        int length = -1;
        if (!Oversized(specifier, width, precision)) length = CFormat(nullptr, 0, specifier.c_str(), width, precision, value);
        if (length >= 0) {
            if (static_cast<size_t>(length) >= scratch.size()) scratch.assign(2 * static_cast<size_t>(length) + 1, '\0');
            length = CFormat(scratch.data(), scratch.size(), specifier.c_str(), width, precision, value);
        }
        if (length < 0)
            return Raise(String::Format("The format specifier '%s' was invalid. The argument was '%s' of type '%s'",
                                        specifier.c_str(), argument.ToString().Data(), TypeNameOf(argument).Data()));
        out.Append(scratch.data(), static_cast<uint32_t>(std::strlen(scratch.data())));
        return true;
    }

    Call& call;
    ExceptionReport& report;
    uint32_t argumentCount;
    uint32_t consumed = 0;
    Vorn::StringBuilder out;
    std::vector<char> scratch;
};

// FormatC(format, value1 ... valueK): K is kept in the function's user word.
void FormatC(Call& call, ExceptionReport& report) {
    if (IsNullArgument(call, 0)) return call.GetState()->ThrowNullReferenceException(report);
    const String& format = StringAt(call, 0);
    FormatCall formatting(call, report, static_cast<uint32_t>(call.GetFunction()->UserData));
    if (formatting.Run({format.Data(), format.Size()})) ReturnText(call, report, formatting.Result());
}

}  // namespace

void BindFormatC(LibraryBuilder& builder) {
    BoundType* text = TypeId<String>();
    ParameterList parameters;
    parameters.PushBack(DelegateParameter{String("format"), text});
    for (uint32_t count = 1; count <= MaxFormatArguments; ++count) {
        parameters.PushBack(DelegateParameter{String(), Core::GetAnyType()});
        Function* function = builder.AddBoundFunction(text, String("FormatC"), FormatC, parameters, text,
                                                      LibraryBuilder::StaticOption, {});
        function->UserData = count;
    }
}

}  // namespace Mivra
