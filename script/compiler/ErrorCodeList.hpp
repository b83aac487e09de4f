#pragma once

// Every compile error as X(Name, "message format"), in code order from 0. The formats are
// printf-style; the raiser fills their places in the order written.
#define MIVRA_ERROR_CODE_LIST(X) \
    X(AttributeArgumentMustBeLiteral, "All arguments given to an attribute must be literals (numbers, strings, true/false, or null).") \
    X(AttributeNotComplete, "The attribute '%s' was not completed (missing ']').") \
    X(AttributesNotAttached, "Attributes were left at the end of the scope of the program and could not be attached to anything.") \
    X(AttributeTypeNotFound, "The attribute type was not found.") \
    X(BaseClassInitializerMustComeFirst, "To make the order of operations very clear, the base class initializer must come before any other initailizers (such as this).") \
    X(BaseClassInitializerRequiresBaseClassInheritance, "A base class initializer can only be called when your class '%s' inherits from another class.") \
    X(BaseInitializerRequired, "Since '%s' inherits from '%s' (the base type), we require a base initializer after the constructor.") \
    X(BinaryOperatorRightOperandNotFound, "The right operand is invalid or not found for the '%s' operator '%s'.") \
    X(BlockCommentNotComplete, "A block comment started wasn't properly closed when we reached the end of the file.") \
    X(BlockCommentNotFound, "A block comment end (*/) was found, but the beginning of the block comment (/*) was not found.") \
    X(BreakCountMustBeGreaterThanZero, "The break count is the number of loops we want to break out of, and therefore must be greater than or equal to 1.") \
    X(BreakLoopNotFound, "A break statement was used, but we couldn't find the loop that it was breaking out of.") \
    X(CannotCreateType, "The type '%s' can only be created outside of Mivra.") \
    X(CannotReplaceTemplateInstanceWithNonTemplateType, "We tried to replace a type in a template, but couldn't do it since the type was used as an actual template type, and the type passed in as a template argument was not templatable.") \
    X(CannotReplaceTemplateInstanceWithTemplateArguments, "It's complicated. I am really sorry, but it's just complicated.") \
    X(CastTypeNotFound, "The casting operator 'as' is missing a cast type declaration (eg. x as Real).") \
    X(ClassBodyNotComplete, "Class declaration '%s' does not have a closing '}'.") \
    X(ClassBodyNotFound, "Class declaration '%s' does not have an opening '{'.") \
    X(ClassNameNotFound, "Class declaration is missing or invalid (we were unable to find the class name).") \
    X(CompositionCycleDetected, "A cycle of composition was detected. Eg. Type A includes Type B, Type B includes Type C, and Type C includes Type A (which is illegal).") \
    X(ConditionMustBeABooleanType, "The expression resulted in a '%s'. Any condition must result in a Boolean (true/false) type.") \
    X(ConstructorCallNotFound, "The new/local constructor call was not found.") \
    X(ContinueLoopNotFound, "A continue statement was used, but we couldn't find the loop that it was continuing from.") \
    X(CreatedTypeNotFound, "The new/local operator was missing a created type.") \
    X(CreationInitializeMemberExpectedInitialValue, "When initializing the member '%s', we need to specify a value expression to initialize to, eg '%s = 9'.") \
    X(CreationInitializerExpectedExpression, "We had a trailing argument separator ',' but no expression followed it (an incomplete list).") \
    X(CreationInitializerExpectedSubElement, "Failed to parse a sub-element of the creation initializer. The sub-element can be a member initialization 'Name: Value', an expression that can be added to a container, or a list of expressions to be added '[Value1, Value2, ...]'.") \
    X(CreationInitializerNotComplete, "Creation initializer is not properly closed with a ']'.") \
    X(CustomError, "An error occurred: '%s'") \
    X(DelegateReturnTypeNotFound, "Delegate declaration is missing the return type declaration, yet the type specifier ':' was found.") \
    X(DeletingNonReferenceType, "Unable to delete a non reference type.") \
    X(DeletingNonWritableValue, "Objects that are not writable cannot be deleted.") \
    X(DoWhileBodyNotComplete, "Do while statement body is not properly closed.") \
    X(DoWhileBodyNotFound, "Do while loop body was not found.") \
    X(DoWhileConditionalExpressionNotComplete, "Do while statement conditional expression is not properly closed.") \
    X(DoWhileConditionalExpressionNotFound, "Do while statement conditional expression was not found.") \
    X(DuplicateLocalVariableName, "A local variable (or parameter) with the same name '%s' has already been defined (or you attempted to name your parameter a reserved name, such as 'this').") \
    X(DuplicateMemberName, "A member with the same name '%s' has already been defined.") \
    X(DuplicateTypeName, "A type with the same name '%s' has already been defined in the '%s' library.") \
    X(EnumBodyNotComplete, "Enum declaration '%s' does not have a closing '}'.") \
    X(EnumBodyNotFound, "Enum declaration '%s' does not have an opening '{'.") \
    X(EnumDuplicateValue, "A value of the same name '%s' has already been declared in the enum '%s'. Names must only be used once.") \
    X(EnumNameNotFound, "Enum declaration is missing a name.") \
    X(EnumValueRequiresIntegerLiteral, "When assigning a specific value to '%s' by using '=', you must specify an integer literal (e.g. 5).") \
    X(ExternalTypeNamesCollide, "The type '%s' from the library '%s' collides with another type of the same name from the library '%s'. Currently this is always an error, but in the future it will not be an error until someone tries to reference that type in their code.") \
    X(ForEachInKeywordNotFound, "The foreach loop requires an 'in' keyword, which specifies which range we're iterating through.") \
    X(ForEachRangeExpressionNotFound, "The foreach loop expects a range expression after the 'in' keyword.") \
    X(ForEachVariableDeclarationNotFound, "The variable declaration in a foreach loop was not found.") \
    X(ForLoopBodyNotComplete, "For loop body was not complete.") \
    X(ForLoopBodyNotFound, "For loop body was not found.") \
    X(ForLoopExpressionsNotComplete, "For loop expressions were not complete.") \
    X(ForLoopExpressionsNotFound, "For loop expressions were not found.") \
    X(FunctionArgumentListNotComplete, "Function declaration '%s' has an invalid argument list.") \
    X(FunctionArgumentListNotFound, "Function declaration '%s' is missing the argument list opening '('.") \
    X(FunctionBodyNotComplete, "Function declaration '%s' does not have a closing '}'.") \
    X(FunctionBodyNotFound, "Function declaration '%s' does not have an opening '{'.") \
    X(FunctionCallExpectedAfterInitializer, "We expect a function call after any initializer (base, this, member initialization, etc).") \
    X(FunctionCallNamedArgumentNotFound, "The right hand side of a named argument '%s' is missing or invalid.") \
    X(FunctionCallNotComplete, "A function call was not properly closed with ')', or one of the inner expressions was invalid.") \
    X(FunctionCallOnNonCallableType, "The left hand side of a function call () must be a callable type, like a function or delegate.") \
    X(FunctionNameNotFound, "Function declaration is missing a name.") \
    X(FunctionParameterNotFound, "An argument specified (,) was found, but no parameter was defined to the right of it.") \
    X(FunctionReturnTypeNotFound, "Function declaration '%s' has a return type specifier ':' but is missing the return type declaration.") \
    X(GetFoundAfterSet, "When writing the property '%s', the 'get' must always come before the 'set', just for the sake of consistency.") \
    X(GroupingOperatorNotComplete, "A grouping operator was not properly closed, or the expression in the grouping was missing or invalid.") \
    X(IfBodyNotComplete, "If statement body is not properly closed.") \
    X(IfBodyNotFound, "If statement body was not found.") \
    X(IfConditionalExpressionNotComplete, "If statement conditional expression is not properly closed.") \
    X(IfConditionalExpressionNotFound, "If statement conditional expression was not found.") \
    X(IndexerIndicesNotFound, "The index or indices were invalid or not found for the index operator '[]'.") \
    X(IndexerNotComplete, "An index operator was not closed with ']' or its contents were invalid.") \
    X(InternalError, "An internal error occurred: '%s'") \
    X(InvalidBinaryOperation, "The binary '%s' operator '%s' is not valid with '%s' and '%s'.") \
    X(InvalidEscapeInStringLiteral, "An invalid escape sequence '\\%c' was used in a string literal.") \
    X(InvalidNumberOfTemplateArguments, "We expected %d template arguments but were only given %d.") \
    X(InvalidTypeCast, "Attempting to cast between two unrelated types '%s' and '%s' (like trying to convert a car into an apple).") \
    X(InvalidUnaryOperation, "The unary operation is not valid on the type '%s'.") \
    X(LocalCreateMustBeValueType, "The 'local' keyword can only be used to create value types (primitves and 'struct' types). '%s' is not a value type.") \
    X(LocalVariableReferenceNotFound, "The variable '%s' could not be found. If the variable was defined above, but is in a nested scope, then we cannot access it.") \
    X(LoneTypeShouldOnlyAppearInAccessingStatics, "A type '%s' was used but the user wasn't trying to reference a static. To construct a type, use local/new. To access a member of the same name, always use 'this.Name'.") \
    X(LoopBodyNotComplete, "Loop statement body is not properly closed.") \
    X(LoopBodyNotFound, "Loop statement body was not found.") \
    X(MemberAccessNameNotFound, "Member access operator found without a valid member on the right hand side.") \
    X(MemberNotFound, "A member by the name of '%s' (either a function or a variable) could not be found.") \
    X(MemberVariableTypesCannotBeInferred, "The type of a member variable '%s' cannot be inferred.") \
    X(MultipleInheritanceNotSupported, "A class can only inherit from a single base class.") \
    X(NoArgumentConstructorsProvided, "The type '%s' has no constructors that take arguments.") \
    X(NotAllPathsReturn, "A function is declared to return a type, yet not all code paths through the function result in it returning something.") \
    X(OnlyOneDestructorAllowed, "A class is only allowed to have one destructor (otherwise, which one would we call?).") \
    X(OverloadsCannotBeTheSame, "Two methods of the same name '%s' have the exact same signature, this is not allowed.") \
    X(ParameterTypeNotFound, "Parameter declaration '%s' has a type specifier ':' but is missing the type declaration.") \
    X(ParameterTypeSpecifierNotFound, "Parameter declaration '%s' is missing the type specifier ':'.") \
    X(ParsingNotComplete, "Parsing could not be completed (we ran into something we didn't understand). The token we hit was '%s' with token type '%s'.") \
    X(PropertyDeclarationNotComplete, "The declaration of the property '%s' must be closed by an ending '}'.") \
    X(PropertyDelegateOperatorRequiresProperty, "The property delegate operator '@' only works on properties (which also includes data members).") \
    X(PropertyDelegateRequiresGetOrSet, "The property delegate operator '@' requires the property to have either a 'get' or 'set' (or both). The property '%s' has neither.") \
    X(ReadingFromAWriteOnlyValue, "An attempt was made to read from a write only value.") \
    X(ReferencesOnlyToNamedValueTypes, "References (using the 'ref' keyword) can only be made to named value types, such as 'struct' types or primitives. '%s' is not a named value type.") \
    X(ReferenceToUndefinedType, "The type '%s' was referenced, but could not be found.") \
    X(ReturnTypeMismatch, "The '%s' type of the return value did not match the function's '%s' return type.") \
    X(ReturnValueNotFound, "The return statement is expected to return a '%s' value, since the function declares it so (the ':' at the end specifies the return type).") \
    X(ReturnValueUnexpected, "The return statement was not expected to return a '%s' value, since the function does not declare it (no ':' at the end).") \
    X(ScopeBodyNotComplete, "Scope statement body is not properly closed.") \
    X(ScopeBodyNotFound, "Scope statement body was not found.") \
    X(SendsEventStatementNameNotFound, "In a 'sends' statement, we expect to see 'sends EventName : EventType;'. The name was not found.") \
    X(SendsEventStatementNotComplete, "In a 'sends %s' statement, we expect to see 'sends EventName : EventType;'. The statement was not complete (probably missing a ';').") \
    X(SendsEventStatementTypeNotFound, "In a 'sends %s' statement, we expect to see 'sends EventName : EventType;'. The event type was not found.") \
    X(SendsEventStatementTypeSpecifierNotFound, "In a 'sends %s' statement, we expect to see 'sends EventName : EventType;'. The event type specifier ':' was not found.") \
    X(StatementSeparatorNotFound, "The statement must end with a semicolon.") \
    X(StatementsWillNotBeExecutedEarlyReturn, "The statement will not get hit because all code paths return before it would get to it. Use 'debug return' to exit early for debugging purposes.") \
    X(StaticCannotBeOverriding, "The function or property '%s' marked as Static cannot also be marked as Override (because it can't be virtual).") \
    X(StaticCannotBeVirtual, "The function or property '%s' marked as Static cannot also be marked as Virtual.") \
    X(StringInterpolantExpectedExpression, "When we start a string interpolant with '`' we expect an expression to follow that we will stringify.") \
    X(StringInterpolantNotComplete, "When we start a string interpolant with '`' we are expected to end it with another '`'.") \
    X(StringLiteralNotComplete, "A string literal was started, but never finished before hitting the end of the line or stream.") \
    X(StructsCanOnlyContainValueTypes, "The struct '%s' can only contain value types (other structs or primitive values). The member '%s' is not a value type.") \
    X(TemplateArgumentNotFound, "The argument to a template type was not found.") \
    X(TemplateTypeArgumentsNotComplete, "Arguments for a templated type were provided, but were never closed or completed.") \
    X(ThrowExceptionExpressionNotFound, "A throw statement always requires an exception to be thrown, e.g. 'throw new Exception();'. The exception part of the throw statement wasn't found.") \
    X(ThrowTypeMustDeriveFromException, "The exception we're throwing must derive from the 'Exception' type.") \
    X(TimeoutBodyNotComplete, "Timeout statement body is not properly closed.") \
    X(TimeoutBodyNotFound, "Timeout statement body was not found.") \
    X(TimeoutSecondsExpectedIntegerLiteral, "The timeout statement only accepts Integer literals for seconds.") \
    X(TimeoutSecondsMustBeNonZeroPositive, "The time in seconds given to the timeout statement must be positive and non-zero.") \
    X(TimeoutSecondsNotComplete, "Timeout statement's seconds is not properly closed with a ')'.") \
    X(TimeoutSecondsNotFound, "The timeout statement must be followed by a '(', the time in seconds, and a closing ')'.") \
    X(TypeIdExpressionNotComplete, "In the typeid(...) expression we expect the value to be wrapped in parenthases, but we didn't find the closing ')'.") \
    X(TypeIdExpressionNotFound, "In the typeid(...) expression we expect to find an expression wrapped in parentheses, but we couldn't find it.") \
    X(UnableToResolveFunction, "The function '%s' exists, but could not be resolved since the types of the arguments used did not match. The arguments you gave were: %sThe possible choices were: %s") \
    X(UnaryOperatorOperandNotFound, "The operand was not found for the '%s' operator '%s'.") \
    X(UnidentifiedSymbol, "Invalid symbol or character '%c' encountered.") \
    X(UnnecessaryVirtualAndOverride, "When marking the method '%s' as overriding, it is unnecessary to also mark it as Virtual.") \
    X(VariableInitializationNotComplete, "Variable declaration '%s' is missing a semicolon or the initialization expression is invalid.") \
    X(VariableInitialValueNotFound, "Variable declaration '%s' has a missing or invalid initialization value.") \
    X(VariableMustBeInitialized, "Variable declaration '%s' is missing the initializer expression.") \
    X(VariableNameNotFound, "Variable declaration has a missing or invalid name.") \
    X(VariableTypeMismatch, "The value being assigned to '%s' must be of type '%s'. Its type is '%s'.") \
    X(VariableTypeNotFound, "Variable declaration '%s' has a type specifier ':' but is missing the type declaration.") \
    X(WhileBodyNotComplete, "While statement body is not properly closed.") \
    X(WhileBodyNotFound, "While statement body was not found.") \
    X(WhileConditionalExpressionNotComplete, "While statement conditional expression is not properly closed.") \
    X(WhileConditionalExpressionNotFound, "While statement conditional expression was not found.") \
    X(WritingToAReadOnlyValue, "An attempt was made to write to a read only value.") \
    X(NativeTypesRequireConstructors, "The native type '%s' has no constructors and cannot be created.") \
    X(LiteralMalformed, "The number '%s' is not written as a number: digits, then optionally '.' and digits, then optionally an exponent such as 'e-3', then the suffix 'd' of the double types.") \
    X(LiteralNotWholeNumber, "The literal '%s' is of the type '%s', which holds whole numbers only, but its exponent leaves a fraction; a literal written with a '.', such as 1.5e-3, is a real number.") \
    X(LiteralOutOfRange, "The literal '%s' is outside the range of the type '%s'.") \
    X(TypeTooLarge, "The type '%s' would take more than %u bytes, the most that a value or an object may take.") \
    X(FrameTooLarge, "The parameters, local variables and temporary values of the function '%s' would take more than %u bytes, the most that one call may take.") \
    X(TemplateInstantiationTooDeep, "The template instance '%s' needs template instances nested more than %d levels deep.") \
    X(TemplateInstanceNameTooLong, "The name of a template instance would be longer than %d characters; it begins '%s'.") \
    X(TooManyTemplateInstances, "The program needs more than %d template instances; the last one is '%s'.") \
    X(OverrideWithoutVirtualBase, "The function or property '%s' is marked as Override, but no base class has a Virtual one of the same name and signature.") \
    X(OverloadedFunctionUsedAsValue, "The function '%s' has several overloads, and only a call can choose one: it cannot be used as a value.") \
    X(IndexersNotSupported, "Indexers such as 'a[i]' are not supported; use the functions Get and Set.") \
    X(ThisInitializersNotSupported, "Constructor 'this' initializers are not supported; let the constructors call a function that they share.") \
    X(MembersOfAnyNotSupported, "The members of an 'any' value cannot be reached, because its type is known only when the code runs; cast it to its type first.") \
    X(StaticVariablesNotSupported, "The variable '%s' is marked as Static, but static variables are not supported; keep shared values in an object.") \
    X(EnumInheritanceNotSupported, "The enum '%s' names a base type, but enums cannot inherit.") \
    X(BaseTypeMustBeAClass, "The type '%s' cannot be a base type: only classes and structs can be inherited from.") \
    X(StructBaseMustBeAStruct, "The struct '%s' cannot inherit from the class '%s': a struct is copied by value, so its base must be a struct too.") \
    X(EnumValuePastLargestInteger, "The value '%s' of the enum '%s' would come after 2147483647, the largest Integer; give it a value with '='.") \
    X(FlagsValuePastLastBit, "The value '%s' of the flags '%s' would double a value whose bit 31 is set, the last bit of an Integer; a flags type has room for 32 bits.")

// The longer explanations that some errors carry, as X(Name, "reason", "broken code",
// "fixed code", "explanation of the fix"); an empty broken code means the error has no example.
// Line breaks inside example code are CR LF.
#define MIVRA_ERROR_PROSE_LIST(X) \
    X(BaseClassInitializerMustComeFirst, \
      "The base class part of an object is built before anything else, so its initializer is written before any other initializer in the list.", \
      "", "", "") \
    X(BinaryOperatorRightOperandNotFound, \
      "When an operator between two operands, such as the '+' operator, has a left operand (e.g. '5 + ') it must have a right operand as well.", \
      "1.0 + ;", "1.0 + 2.0;\r\n", "*TBD*") \
    X(BlockCommentNotComplete, \
      "Every '/*' needs a matching '*/'. Block comments nest, so each inner '/*' needs its own '*/' as well.", \
      "/* Player settings\r\nclass Player { }", "/* Player settings */\r\nclass Player { }", \
      "The comment is closed with '*/', so the class after it is code again.") \
    X(CastTypeNotFound, \
      "The 'as' operator converts a value to the type written after it; without that type there is nothing to convert to.", \
      "var height = 5 as;", "var height = 5 as Real;", "The type to convert to is written after 'as'.") \
    X(ClassBodyNotComplete, \
      "The members of a class are enclosed in braces. The closing '}' is missing, often because the braces inside a function do not match.", \
      "class Player\r\n{\r\n  var Lives : Integer = 3;\r\n", "class Player\r\n{\r\n  var Lives : Integer = 3;\r\n}", \
      "The class body is closed with '}'.") \
    X(ClassBodyNotFound, \
      "After the class name (and its base class, if any) the members of the class follow in braces.", \
      "class Player\r\nvar Lives : Integer = 3;", "class Player\r\n{\r\n  var Lives : Integer = 3;\r\n}", \
      "The members are enclosed in '{' and '}'.") \
    X(ClassNameNotFound, \
      "A class or struct is named right after its keyword, and class names begin with an upper-case letter.", \
      "class player { }", "class Player { }", "The class name begins with an upper-case letter.") \
    X(FunctionArgumentListNotComplete, \
      "A parameter list holds 'name : Type' pairs separated by commas and ends with ')'.", \
      "function Jump(height : Real { }", "function Jump(height : Real) { }", "The parameter list is closed with ')'.") \
    X(FunctionArgumentListNotFound, \
      "Every function lists its parameters in parentheses after its name, even when it takes none.", \
      "function Jump { }", "function Jump() { }", "The empty parameter list '()' follows the name.") \
    X(FunctionBodyNotComplete, \
      "The statements of a function are enclosed in braces, and the closing '}' was not found.", \
      "function Jump()\r\n{\r\n  this.Height += 1.0;\r\n", "function Jump()\r\n{\r\n  this.Height += 1.0;\r\n}", \
      "The function body is closed with '}'.") \
    X(FunctionBodyNotFound, \
      "The statements of a function follow its declaration in braces.", \
      "function Jump()\r\n  this.Height += 1.0;", "function Jump()\r\n{\r\n  this.Height += 1.0;\r\n}", \
      "The statements are enclosed in '{' and '}'.") \
    X(FunctionNameNotFound, \
      "A function is named right after the 'function' keyword, and function names begin with an upper-case letter.", \
      "function () { }", "function Jump() { }", "The function is given a name.") \
    X(FunctionReturnTypeNotFound, \
      "A ':' after the parameter list announces the type that the function returns, so that type must follow it.", \
      "function Height() : { return 1.0; }", "function Height() : Real { return 1.0; }", \
      "The return type is written after the ':'.") \
    X(LocalCreateMustBeValueType, \
      "'local' creates a value in place, which only value types allow; objects of 'class' types are created with 'new'.", \
      "", "", "") \
    X(MultipleInheritanceNotSupported, \
      "A class names at most one base class after the ':'.", \
      "", "", "") \
    X(ParameterTypeNotFound, \
      "A ':' after a parameter's name announces the parameter's type, so that type must follow it.", \
      "function Jump(height :) { }", "function Jump(height : Real) { }", "The parameter type is written after the ':'.") \
    X(ParameterTypeSpecifierNotFound, \
      "Every parameter declares its type with ':' after its name.", \
      "function Jump(height) { }", "function Jump(height : Real) { }", "The parameter is given its type.") \
    X(StructsCanOnlyContainValueTypes, \
      "A struct is copied by value, so its members must be values too; a member that refers to an object belongs in a class.", \
      "", "", "") \
    X(UnaryOperatorOperandNotFound, \
      "An operator that takes one operand, such as '-' or '!', must be followed by that operand.", \
      "var speed = -;", "var speed = -1.0;", "The operand is written after the operator.") \
    X(UnidentifiedSymbol, \
      "The character does not begin any name, number, string or operator of the language.", \
      "var total = 5 # 3;", "var total = 5 + 3;", "The character is replaced by an operator of the language.") \
    X(VariableInitializationNotComplete, \
      "A variable declaration ends with ';' after its initial value.", \
      "var lives = 9", "var lives = 9;", "The declaration is ended with ';'.") \
    X(VariableInitialValueNotFound, \
      "An '=' in a variable declaration must be followed by the initial value.", \
      "var lives : Integer = ;", "var lives : Integer = 9;", "The initial value is written after the '='.") \
    X(VariableMustBeInitialized, \
      "Every variable is given a value where it is declared, so that its value is never undefined.", \
      "var lives : Int32;", "var lives : Int32 = 9;", \
      "In the error case, the variable 'lives' did not have an initializer after it, and therefore would have had an undefined value. We fixed this by giving it an initialization expression so that we would ultimately always be in control of its value.") \
    X(VariableNameNotFound, \
      "A variable is named right after the 'var' keyword, and local variable names begin with a lower-case letter.", \
      "var = 9;", "var lives = 9;", "The variable is given a name.") \
    X(VariableTypeNotFound, \
      "A ':' after a variable's name announces the variable's type, so that type must follow it.", \
      "var lives : = 9;", "var lives : Integer = 9;", "The variable type is written after the ':'.")
