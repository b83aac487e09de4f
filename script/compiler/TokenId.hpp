#pragma once

#include <cstdint>

namespace Mivra {

// Every token kind as X(Enumerator, "display name", "source spelling"), in id order from -1.
// Kinds without a fixed source form spell as their name. A display name with " / " lists the
// roles that one spelling plays in the grammar; the first role names the enumerator and the
// others are aliases of it.
#define MIVRA_TOKEN_LIST(X) \
    /* Special kinds: Invalid is the id of a default token; End closes the token stream. */ \
    X(Invalid, "Invalid", "Invalid") \
    X(End, "End", "End") \
    X(Error, "Error", "Error") \
    X(Whitespace, "Whitespace", "Whitespace") \
    /* Identifiers, by the case of their first letter. */ \
    X(UpperIdentifier, "UpperIdentifier", "UpperIdentifier") \
    X(LowerIdentifier, "LowerIdentifier", "LowerIdentifier") \
    /* Literals and the three pieces of an interpolated string. */ \
    X(IntegerLiteral, "IntegerLiteral", "IntegerLiteral") \
    X(DoubleIntegerLiteral, "DoubleIntegerLiteral", "DoubleIntegerLiteral") \
    X(RealLiteral, "RealLiteral", "RealLiteral") \
    X(DoubleRealLiteral, "DoubleRealLiteral", "DoubleRealLiteral") \
    X(CharacterLiteral, "CharacterLiteral", "CharacterLiteral") \
    X(StringLiteral, "StringLiteral", "StringLiteral") \
    X(BeginStringInterpolate, "BeginStringInterpolate", "BeginStringInterpolate") \
    X(EndStringInterpolate, "EndStringInterpolate", "EndStringInterpolate") \
    X(EndBeginStringInterpolate, "EndBeginStringInterpolate", "EndBeginStringInterpolate") \
    /* Reserved words: the name is the word with its first letter in upper case. */ \
    X(Abstract, "Abstract", "abstract") \
    X(Alias, "Alias", "alias") \
    X(Alignof, "Alignof", "alignof") \
    X(Assert, "Assert", "assert") \
    X(Auto, "Auto", "auto") \
    X(Case, "Case", "case") \
    X(Catch, "Catch", "catch") \
    X(Checked, "Checked", "checked") \
    X(Const, "Const", "const") \
    X(Default, "Default", "default") \
    X(Dynamic, "Dynamic", "dynamic") \
    X(Explicit, "Explicit", "explicit") \
    X(Export, "Export", "export") \
    X(Extern, "Extern", "extern") \
    X(Finally, "Finally", "finally") \
    X(Fixed, "Fixed", "fixed") \
    X(Friend, "Friend", "friend") \
    X(Global, "Global", "global") \
    X(Goto, "Goto", "goto") \
    X(Immutable, "Immutable", "immutable") \
    X(Implicit, "Implicit", "implicit") \
    X(Import, "Import", "import") \
    X(In, "In", "in") \
    X(Include, "Include", "include") \
    X(Inline, "Inline", "inline") \
    X(Interface, "Interface", "interface") \
    X(Internal, "Internal", "internal") \
    X(Is, "Is", "is") \
    X(Local, "Local", "local") \
    X(Lock, "Lock", "lock") \
    X(Module, "Module", "module") \
    X(Mutable, "Mutable", "mutable") \
    X(Namespace, "Namespace", "namespace") \
    X(Operator, "Operator", "operator") \
    X(Out, "Out", "out") \
    X(Override, "Override", "override") \
    X(Package, "Package", "package") \
    X(Params, "Params", "params") \
    X(Partial, "Partial", "partial") \
    X(Positional, "Positional", "positional") \
    X(Private, "Private", "private") \
    X(Protected, "Protected", "protected") \
    X(Public, "Public", "public") \
    X(Readonly, "Readonly", "readonly") \
    X(Register, "Register", "register") \
    X(Require, "Require", "require") \
    X(Scope, "Scope", "scope") \
    X(Sealed, "Sealed", "sealed") \
    X(Signed, "Signed", "signed") \
    X(Sizeof, "Sizeof", "sizeof") \
    X(Stackalloc, "Stackalloc", "stackalloc") \
    X(Static, "Static", "static") \
    X(Switch, "Switch", "switch") \
    X(Timeout, "Timeout", "timeout") \
    X(Try, "Try", "try") \
    X(Typedef, "Typedef", "typedef") \
    X(Typename, "Typename", "typename") \
    X(Unchecked, "Unchecked", "unchecked") \
    X(Unsafe, "Unsafe", "unsafe") \
    X(Unsigned, "Unsigned", "unsigned") \
    X(Using, "Using", "using") \
    X(Virtual, "Virtual", "virtual") \
    X(Volatile, "Volatile", "volatile") \
    X(Where, "Where", "where") \
    X(Yield, "Yield", "yield") \
    /* Keywords. */ \
    X(Any, "Any", "any") \
    X(And, "And", "and") \
    X(As, "As", "as") \
    X(Base, "Base", "base") \
    X(Break, "Break", "break") \
    X(Class, "Class", "class") \
    X(Constructor, "Constructor", "constructor") \
    X(Continue, "Continue", "continue") \
    X(Debug, "Debug", "debug") \
    X(Delegate, "Delegate", "delegate") \
    X(Delete, "Delete", "delete") \
    X(Destructor, "Destructor", "destructor") \
    X(Do, "Do", "do") \
    X(Else, "Else", "else") \
    X(Enumeration, "Enumeration", "enum") \
    X(False, "False", "false") \
    X(Flags, "Flags", "flags") \
    X(For, "For", "for") \
    X(ForEach, "ForEach", "foreach") \
    X(Function, "Function", "function") \
    X(Get, "Get", "get") \
    X(If, "If", "if") \
    X(Loop, "Loop", "loop") \
    X(New, "New", "new") \
    X(Not, "Not", "not") \
    X(Null, "Null", "null") \
    X(Or, "Or", "or") \
    X(Ref, "Ref", "ref") \
    X(Return, "Return", "return") \
    X(Sends, "Sends", "sends") \
    X(Set, "Set", "set") \
    X(Struct, "Struct", "struct") \
    X(Throw, "Throw", "throw") \
    X(True, "True", "true") \
    X(Typeid, "Typeid", "typeid") \
    X(Typeof, "Typeof", "typeof") \
    X(Variable, "Variable", "var") \
    X(While, "While", "while") \
    /* Operators, punctuation and comment markers. */ \
    X(Access, "Access", ".") \
    X(DynamicAccess, "DynamicAccess", "->") \
    X(NonVirtualAccess, "NonVirtualAccess", "~>") \
    X(TypeSpecifier, "TypeSpecifier / NameSpecifier / Inheritance / InitializerList", ":") \
    X(ArgumentSeparator, "ArgumentSeparator", ",") \
    X(RefersTo, "RefersTo", "=>") \
    X(Assignment, "Assignment", "=") \
    X(AssignmentSubtract, "AssignmentSubtract", "-=") \
    X(AssignmentAdd, "AssignmentAdd", "+=") \
    X(AssignmentDivide, "AssignmentDivide", "/=") \
    X(AssignmentMultiply, "AssignmentMultiply", "*=") \
    X(AssignmentModulo, "AssignmentModulo", "%=") \
    X(AssignmentExponent, "AssignmentExponent", "^=") \
    X(AssignmentLeftShift, "AssignmentLeftShift", "<<=") \
    X(AssignmentRightShift, "AssignmentRightShift", ">>=") \
    X(AssignmentBitwiseXor, "AssignmentBitwiseXor", "$=") \
    X(AssignmentBitwiseOr, "AssignmentBitwiseOr", "|=") \
    X(AssignmentBitwiseAnd, "AssignmentBitwiseAnd", "&=") \
    X(Equality, "Equality", "==") \
    X(Inequality, "Inequality", "!=") \
    X(LessThan, "LessThan", "<") \
    X(LessThanOrEqualTo, "LessThanOrEqualTo", "<=") \
    X(GreaterThan, "GreaterThan", ">") \
    X(GreaterThanOrEqualTo, "GreaterThanOrEqualTo", ">=") \
    X(Negative, "Negative / Subtract", "-") \
    X(Positive, "Positive / Add", "+") \
    X(Divide, "Divide", "/") \
    X(Multiply, "Multiply", "*") \
    X(Modulo, "Modulo", "%") \
    X(Exponent, "Exponent", "^") \
    X(Decrement, "Decrement", "--") \
    X(Increment, "Increment", "++") \
    X(BitshiftLeft, "BitshiftLeft", "<<") \
    X(BitshiftRight, "BitshiftRight", ">>") \
    X(BitwiseXor, "BitwiseXor", "$") \
    X(BitwiseOr, "BitwiseOr", "|") \
    X(BitwiseAnd, "BitwiseAnd", "&") \
    X(BitwiseNot, "BitwiseNot", "~") \
    X(PropertyDelegate, "PropertyDelegate", "@") \
    X(LogicalOr, "LogicalOr", "||") \
    X(LogicalAnd, "LogicalAnd", "&&") \
    X(LogicalNot, "LogicalNot", "!") \
    X(StatementSeparator, "StatementSeparator", ";") \
    X(BeginIndex, "BeginIndex / BeginTemplate / BeginInitializer", "[") \
    X(EndIndex, "EndIndex / EndTemplate / EndInitializer", "]") \
    X(BeginFunctionCall, "BeginFunctionCall / BeginFunctionParameters / BeginGroup", "(") \
    X(EndFunctionCall, "EndFunctionCall / EndFunctionParameters / EndGroup", ")") \
    X(BeginScope, "BeginScope", "{") \
    X(EndScope, "EndScope", "}") \
    X(CommentLine, "CommentLine", "//") \
    X(CommentStart, "CommentStart", "/*") \
    X(CommentEnd, "CommentEnd", "*/")

namespace TokenRow {
// The row of each kind in the token list, from 0.
enum : int32_t {
#define MIVRA_TOKEN_ROW(enumerator, name, spelling) enumerator,
    MIVRA_TOKEN_LIST(MIVRA_TOKEN_ROW)
#undef MIVRA_TOKEN_ROW
    Count
};
}  // namespace TokenRow

// The kind of a token; its number is its row in the token list minus one. Sixteen bits hold
// every number and keep the token small.
enum class TokenId : int16_t {
#define MIVRA_TOKEN_ENUMERATOR(enumerator, name, spelling) enumerator = TokenRow::enumerator - 1,
    MIVRA_TOKEN_LIST(MIVRA_TOKEN_ENUMERATOR)
#undef MIVRA_TOKEN_ENUMERATOR

    NameSpecifier = TypeSpecifier,
    Inheritance = TypeSpecifier,
    InitializerList = TypeSpecifier,
    Subtract = Negative,
    Add = Positive,
    BeginTemplate = BeginIndex,
    BeginInitializer = BeginIndex,
    EndTemplate = EndIndex,
    EndInitializer = EndIndex,
    BeginFunctionParameters = BeginFunctionCall,
    BeginGroup = BeginFunctionCall,
    EndFunctionParameters = EndFunctionCall,
    EndGroup = EndFunctionCall,
};

constexpr int32_t TokenIdCount = TokenRow::Count;

// The display name and the source spelling of every kind, by id + 1.
#define MIVRA_TOKEN_NAME_TEXT(enumerator, name, spelling) name,
inline constexpr const char* TokenNameTexts[] = {MIVRA_TOKEN_LIST(MIVRA_TOKEN_NAME_TEXT)};
#undef MIVRA_TOKEN_NAME_TEXT
#define MIVRA_TOKEN_SPELLING_TEXT(enumerator, name, spelling) spelling,
inline constexpr const char* TokenSpellingTexts[] = {MIVRA_TOKEN_LIST(MIVRA_TOKEN_SPELLING_TEXT)};
#undef MIVRA_TOKEN_SPELLING_TEXT

// The row of an id in the two tables above.
constexpr int32_t TokenRowOf(TokenId id) { return static_cast<int32_t>(id) + 1; }

// The first id of each group of kinds; each group runs up to the next one.
constexpr TokenId FirstReservedWord = TokenId::Abstract;
constexpr TokenId FirstKeyword = TokenId::Any;
constexpr TokenId FirstOperator = TokenId::Access;

}  // namespace Mivra
