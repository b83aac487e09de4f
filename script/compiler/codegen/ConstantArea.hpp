#pragma once

#include "script/vm/Instruction.hpp"

namespace Mivra {

class BoundType;
class Function;
class HandleManager;
class LibraryBuilder;
class Type;
struct TokenCopy;

// Constants in a function's constant area: zero-filled blocks of its ConstantPages, which are
// addressed by byte offset and never cross a page. Blocks that hold pointers start at multiples
// of the pointer alignment, so that the executor uses them in place; the others at multiples of
// 4 bytes.

// The constant of a literal token: an Integer, DoubleInteger, Real, DoubleReal, String or
// Boolean value, or null. A string literal's text is also filed among the library's string
// literals. Any other token gives no constant: an unset operand, which the executor refuses.
Operand LiteralConstant(Function* function, const TokenCopy& literal, LibraryBuilder& builder);

// A handle of the manager to the object, with the stored type (which may be null); the area
// releases it when it is cleared.
Operand HandleConstant(Function* function, BoundType* storedType, HandleManager* manager, void* object);

// Zero bytes enough for a null handle and a null delegate alike.
Operand NullConstant(Function* function);

// A delegate of the target with a null this handle: what a delegate of a static function holds,
// and what a call reads the function to call from.
Operand DelegateConstant(Function* function, Function* target);

// An any that holds a copy of the constant value, of the given type; the area destroys it when it
// is cleared.
Operand AnyConstant(Function* function, const Operand& value, Type* type);

}  // namespace Mivra
