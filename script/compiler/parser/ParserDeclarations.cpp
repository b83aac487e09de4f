/*
 * Reads classes, enums and their members from the tokens into syntax nodes. Class hands its body
 * to ClassMembers, which tries the member productions in turn; functions, constructors,
 * destructors and property accessors end in FunctionBody. A declaration that may carry attributes
 * first reads them into the shared pending list, then saves its position, and takes the list once
 * its keyword matches. When a production with a saved position gives up, the token index goes back
 * and its half-built node is freed.
 */
#include "script/compiler/parser/Parser.hpp"
#include "script/types/LibraryBuilder.hpp"

namespace Mivra {

using Vorn::String;

namespace {

// The attribute names that change how a function or property is declared.
const String& StaticName() {
    // Built on the first call and kept, so that checking a declaration does not construct the
    // string again.
    static const String name("Static");
    return name;
}
const String& VirtualName() {
    static const String name("Virtual");
    return name;
}
const String& OverrideName() {
    static const String name("Override");
    return name;
}

}  // namespace

// Compares the whole TypeName and looks at nothing else of the attribute; null entries are passed
// over, and an empty list gives false.
bool ContainsAttribute(const NodeList<AttributeNode>& attributes, const String& name) {
    for (AttributeNode* attribute : attributes)
        if (attribute != nullptr && attribute->TypeName == name) return true;
    return false;
}

Owned<ClassNode> Parser::Class() {
    // Read before the position is saved, so a keyword that does not match rewinds only to the
    // token after the attributes. They stay pending for the next production tried, and the node's
    // location starts at the keyword rather than at its attributes.
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    const Token* keyword = nullptr;
    if (!AcceptOneOf({TokenId::Class, TokenId::Struct}, &keyword)) return nullptr;
    Owned<ClassNode> node = MakeAtStart<ClassNode>();
    // Must come before the body is read: the first member would otherwise take the attributes of
    // the class.
    TakePendingAttributes(node->Attributes, node.get());
    node->CopyMode = keyword->Id == TokenId::Class ? 1 : 0;

    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::ClassNameNotFound)) return nullptr;
    node->Name = name->Text();

    if (Accept({TokenId::BeginTemplate})) {
        // A name is required after the opening token and after each separator, so an empty list
        // and a trailing separator are both errors.
        do {
            const Token* parameter = nullptr;
            if (!ExpectToken(TokenId::UpperIdentifier, &parameter, ErrorCode::TemplateArgumentNotFound)) return nullptr;
            node->TemplateArguments.PushBack(parameter->Text());
        } while (Accept({TokenId::ArgumentSeparator}));
        if (!Expect(TokenId::EndTemplate, ErrorCode::TemplateTypeArgumentsNotComplete)) return nullptr;
    }

    // Taken before the base types, so that the comparison after the body covers bases and members
    // alike. If the count is 4 here and one base has template arguments, it is 5 afterwards and
    // the class is marked.
    const uint32_t listsBefore = TemplateArgumentLists;
    if (Accept({TokenId::Inheritance})) {
        do {
            Owned<SyntaxType> base = TypeSyntax();
            if (!base) return nullptr;
            node->Inheritance.PushBack(base.release());
        } while (Accept({TokenId::ArgumentSeparator}));
    }

    if (!Expect(TokenId::BeginScope, ErrorCode::ClassBodyNotFound, node->Name) || !ClassMembers(*node)) return nullptr;
    NoteTemplateArguments(*node, listsBefore);
    // Each attempt at a member reads attributes first, so attributes written just before the
    // closing brace are still pending here. Left in the list, they would go to the next
    // declaration parsed.
    RejectPendingAttributes();
    if (!ExpectEndOfScope(ErrorCode::ClassBodyNotComplete, node->Name)) return nullptr;
    StampEnd(*node);
    // Without this the saved position would rewind to the keyword on return, and the caller would
    // read the same class again.
    position.Accept();
    return node;
}

// Passes over the members until one parses nothing; false for a second destructor.
bool Parser::ClassMembers(ClassNode& node) {
    // A pass takes at most one member of each kind, and each production reads only at the current
    // token, so AllMembers keeps source order. For function, function, variable: pass one takes
    // the first function, pass two the second, pass three the variable, and pass four finds
    // nothing and ends the loop. An empty body ends after one pass with true; whatever token
    // stopped the loop is left for the caller's check of the closing brace.
    for (bool parsed = true; parsed;) {
        parsed = false;
        if (Owned<MemberVariableNode> variable = MemberVariable()) {
            // The plain pointer is stored before the move on the next line empties the owner; the
            // same order holds for the other kinds of member below.
            node.AllMembers.PushBack(variable.get());
            node.Variables.PushBack(Adopt(node, std::move(variable)));
            parsed = true;
        }
        if (Owned<FunctionNode> function = Function()) {
            node.AllMembers.PushBack(function.get());
            node.Functions.PushBack(Adopt(node, std::move(function)));
            parsed = true;
        }
        if (Owned<ConstructorNode> constructor = Constructor()) {
            node.AllMembers.PushBack(constructor.get());
            node.Constructors.PushBack(Adopt(node, std::move(constructor)));
            parsed = true;
        }
        if (Owned<SendsEventNode> sends = Sends()) {
            // Sends reads no attributes itself, so what is pending here was collected by the
            // productions tried before it and belongs to no declaration.
            RejectPendingAttributes();
            node.AllMembers.PushBack(sends.get());
            node.SendsEvents.PushBack(Adopt(node, std::move(sends)));
            parsed = true;
        }
        if (Owned<DestructorNode> destructor = Destructor()) {
            // Tested after the second destructor has been parsed. It is still owned locally, so it
            // is freed on return, and false makes Class give up the whole class.
            if (node.Destructor != nullptr) {
                ErrorAt(ErrorCode::OnlyOneDestructorAllowed);
                return false;
            }
            node.AllMembers.PushBack(destructor.get());
            node.Destructor = Adopt(node, std::move(destructor));
            parsed = true;
        }
    }
    return true;
}

Owned<EnumNode> Parser::Enum() {
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    const Token* keyword = nullptr;
    if (!AcceptOneOf({TokenId::Enumeration, TokenId::Flags}, &keyword)) return nullptr;
    Owned<EnumNode> node = MakeAtStart<EnumNode>();
    TakePendingAttributes(node->Attributes, node.get());
    node->IsFlags = keyword->Id == TokenId::Flags;

    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::EnumNameNotFound)) return nullptr;
    node->Name = name->Text();
    if (Accept({TokenId::Inheritance})) node->Inheritance = TypeSyntax().release();
    if (Errors->WasError || !Expect(TokenId::BeginScope, ErrorCode::EnumBodyNotFound, node->Name)) return nullptr;

    // A "," may follow the last value.
    do {
        // Finding no value ends the list without an error, which allows an enum without values as
        // well as a separator before the closing brace.
        Owned<EnumValueNode> value = EnumValue();
        if (!value) break;
        node->Values.PushBack(Adopt(*node, std::move(value)));
    } while (Accept({TokenId::ArgumentSeparator}));

    if (!ExpectEndOfScope(ErrorCode::EnumBodyNotComplete, node->Name)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<EnumValueNode> Parser::EnumValue() {
    SavedPosition position(*this);
    const Token* name = nullptr;
    if (!AcceptOneOf({TokenId::UpperIdentifier}, &name)) return nullptr;
    Owned<EnumValueNode> node = MakeAtStart<EnumValueNode>();
    node->Name = name->Text();
    // The literal is kept as text and not converted, so its range is not checked here. Without an
    // assignment Value keeps its initial state.
    if (Accept({TokenId::Assignment})) {
        const Token* value = nullptr;
        if (!ExpectToken(TokenId::IntegerLiteral, &value, ErrorCode::EnumValueRequiresIntegerLiteral, node->Name))
            return nullptr;
        node->Value = value->Text();
    }
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<MemberVariableNode> Parser::MemberVariable() {
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    if (!Accept({TokenId::Variable})) return nullptr;
    Owned<MemberVariableNode> node = MakeAtStart<MemberVariableNode>();
    TakePendingAttributes(node->Attributes, node.get());

    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::VariableNameNotFound)) return nullptr;
    node->Name = name->Text();
    // Has to run before the accessors are read, since CreatePropertyAccessor copies IsStatic and
    // VirtualMode from the property, and after the name is set, since the errors quote it.
    CheckPropertyAttributes(*node);
    if (Errors->WasError || !OptionalType(node->ResultSyntaxType, ErrorCode::VariableTypeNotFound, node->Name))
        return nullptr;
    // OptionalType also succeeds when no type is written, so the empty slot needs its own test.
    // Past this point the type is present, which CreatePropertyAccessor relies on when it clones
    // it.
    if (node->ResultSyntaxType == nullptr) {
        ErrorAt(ErrorCode::MemberVariableTypesCannotBeInferred, node->Name);
        return nullptr;
    }

    // A brace after the type makes this a property, which ends at its closing brace; a plain
    // variable may have an initial value and must end with a separator.
    if (Accept({TokenId::BeginScope})) {
        node->IsGetterSetter = true;
        if (Accept({TokenId::Get})) node->Get = Adopt(*node, PropertyAccessor(*node, true));
        if (Accept({TokenId::Set})) node->Set = Adopt(*node, PropertyAccessor(*node, false));
        // Catches the wrong order: with a setter written first, the getter test above finds
        // nothing, the setter is read, and the getter is met here. Without this test the message
        // would be about a missing closing brace.
        if (Accept({TokenId::Get})) {
            ErrorAt(ErrorCode::GetFoundAfterSet, node->Name);
            return nullptr;
        }
        if (!ExpectEndOfScope(ErrorCode::PropertyDeclarationNotComplete, node->Name)) return nullptr;
    } else {
        if (Accept({TokenId::Assignment})) {
            node->InitialValue = Adopt(*node, RequiredExpression(ErrorCode::VariableInitialValueNotFound, node->Name));
            if (node->InitialValue == nullptr) return nullptr;
        }
        if (!Expect(TokenId::StatementSeparator, ErrorCode::VariableInitializationNotComplete, node->Name))
            return nullptr;
    }
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<FunctionNode> Parser::PropertyAccessor(const MemberVariableNode& property, bool isGetter) {
    // The caller has already consumed the get or set token, so the accessor's location starts at
    // the token after it. Its end is stamped by FunctionBody.
    SavedPosition position(*this);
    Owned<FunctionNode> accessor = CreatePropertyAccessor(property, isGetter);
    if (!FunctionBody(*accessor, accessor->Name)) return nullptr;
    position.Accept();
    return accessor;
}

// The getter returns the property's type; the setter takes it as its parameter "value".
Owned<FunctionNode> Parser::CreatePropertyAccessor(const MemberVariableNode& property, bool isGetter) {
    Owned<FunctionNode> accessor = MakeAtStart<FunctionNode>();
    accessor->IsStatic = property.IsStatic;
    accessor->VirtualMode = property.VirtualMode;
    if (isGetter) {
        accessor->Name = BuildGetterName(property.Name.All());
        // Cloned because the property keeps its own type, and the getter's return type and the
        // setter's parameter each need one to own.
        accessor->ReturnType = property.ResultSyntaxType->Clone();
    } else {
        accessor->Name = BuildSetterName(property.Name.All());
        // No token stands for this parameter, so it shares the start location of the accessor.
        Owned<ParameterNode> value = MakeAtStart<ParameterNode>();
        static const String valueName("value");
        value->Name = valueName;
        value->ResultSyntaxType = property.ResultSyntaxType->Clone();
        accessor->Parameters.PushBack(Adopt(*accessor, std::move(value)));
    }
    return accessor;
}

Owned<FunctionNode> Parser::Function() {
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    if (!Accept({TokenId::Function})) return nullptr;
    Owned<FunctionNode> node = MakeAtStart<FunctionNode>();
    TakePendingAttributes(node->Attributes, node.get());

    const Token* name = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &name, ErrorCode::FunctionNameNotFound)) return nullptr;
    node->Name = name->Text();
    CheckFunctionAttributes(*node);
    if (Errors->WasError || !ParameterList(*node, node->Name)) return nullptr;
    // The result is not needed: false comes with a raised error, which the WasError test below
    // looks for. Without a type specifier ReturnType stays empty.
    OptionalType(node->ReturnType, ErrorCode::FunctionReturnTypeNotFound, node->Name);
    if (Errors->WasError || !FunctionBody(*node, node->Name)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

Owned<ConstructorNode> Parser::Constructor() {
    // Constructors and destructors have no name of their own, so this text stands in for one in
    // the error messages.
    static const String messageName("Constructor");
    return ConstructorOrDestructor<ConstructorNode>(TokenId::Constructor, messageName);
}

Owned<DestructorNode> Parser::Destructor() {
    static const String messageName("Destructor");
    return ConstructorOrDestructor<DestructorNode>(TokenId::Destructor, messageName);
}

// The attributes go into the node as soon as it is made, as for every other declaration, so that
// a variable declared in the body cannot take them.
template <typename T>
Owned<T> Parser::ConstructorOrDestructor(TokenId keyword, const String& messageName) {
    Attributes();
    if (Errors->WasError) return nullptr;
    SavedPosition position(*this);
    if (!Accept({keyword})) return nullptr;
    Owned<T> node = MakeAtStart<T>();
    TakePendingAttributes(node->Attributes, node.get());
    if (!ParameterList(*node, messageName)) return nullptr;
    // Decided at compile time, because InitializerList takes a ConstructorNode and would not
    // compile for a destructor.
    if constexpr (std::is_same_v<T, ConstructorNode>) {
        if (!InitializerList(*node)) return nullptr;
    }
    if (!FunctionBody(*node, messageName)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

// ":" then "base" and its call, and after a "," "this" and its call. The calls become the first
// statements of the constructor.
bool Parser::InitializerList(ConstructorNode& constructor) {
    if (!Accept({TokenId::InitializerList})) return true;
    // Only looks at the token without consuming it, since Initializer reads the keyword from the
    // current position.
    if (Follows(TokenId::Base)) {
        constructor.BaseInitializer = Initializer(constructor);
        if (constructor.BaseInitializer == nullptr) return false;
    }
    static const String thisName("this");
    // Here "this" arrives as an ordinary lower-case identifier, so its text is compared. Looking
    // one token ahead stays inside the array, because the current token is a separator and the End
    // token comes after it.
    if (Follows(TokenId::ArgumentSeparator) && TokenAt(Index + 1).Id == TokenId::LowerIdentifier &&
        TokenAt(Index + 1).Text() == thisName) {
        Accept({TokenId::ArgumentSeparator});
        constructor.ThisInitializer = Initializer(constructor);
        if (constructor.ThisInitializer == nullptr) return false;
    }
    // Reached, for example, by base, this, base: the first two are consumed and the separator
    // before the second base is current. Without this test FunctionBody would report a missing
    // body instead.
    if (Follows(TokenId::ArgumentSeparator) && TokenAt(Index + 1).Id == TokenId::Base) {
        ErrorAt(ErrorCode::BaseClassInitializerMustComeFirst);
        return false;
    }
    return true;
}

// The "base" or "this" token at the current position and the call after it.
InitializerNode* Parser::Initializer(ConstructorNode& constructor) {
    const Token& keyword = Current();
    // Steps on without a check because InitializerList has already matched the keyword. Nothing is
    // rewound here on failure; the saved position of ConstructorOrDestructor does that.
    ++Index;
    Owned<InitializerNode> initializer = MakeAt<InitializerNode>(Current());
    initializer->InitializerType = keyword.Id;
    const uint32_t listsBefore = TemplateArgumentLists;
    Owned<FunctionCallNode> call = FunctionCall();
    // FunctionBody takes its own count only after the initializers, so template arguments used in
    // these calls must be noted here.
    NoteTemplateArguments(constructor, listsBefore);
    if (!call) {
        ErrorAt(ErrorCode::FunctionCallExpectedAfterInitializer);
        return nullptr;
    }
    // Ownership passes to the call and through it to the constructor's statements; the returned
    // pointer is only a reference to the node inside that call.
    InitializerNode* callee = initializer.get();
    call->LeftOperand = Adopt(*call, std::move(initializer));
    constructor.Statements.PushBack(Adopt(constructor, std::move(call)));
    return callee;
}

bool Parser::ParameterList(GenericFunctionNode& function, const String& name) {
    if (!Expect(TokenId::BeginFunctionParameters, ErrorCode::FunctionArgumentListNotFound, name)) return false;
    // The first parameter may be missing, which gives an empty list, but one must follow every
    // separator.
    if (Owned<ParameterNode> first = Parameter()) {
        function.Parameters.PushBack(Adopt(function, std::move(first)));
        // Starts at 1 because the first parameter keeps the index it was created with; of three
        // parameters, the second gets 1 and the third 2.
        for (int32_t index = 1; Accept({TokenId::ArgumentSeparator}); ++index) {
            Owned<ParameterNode> parameter = Parameter();
            if (!parameter) {
                ErrorAt(ErrorCode::FunctionParameterNotFound);
                return false;
            }
            parameter->ParameterIndex = index;
            function.Parameters.PushBack(Adopt(function, std::move(parameter)));
        }
    }
    return Expect(TokenId::EndFunctionParameters, ErrorCode::FunctionArgumentListNotComplete, name);
}

Owned<ParameterNode> Parser::Parameter() {
    SavedPosition position(*this);
    const Token* name = nullptr;
    // Without a lower-case name the result is a quiet null, which ParameterList reads as an empty
    // list or reports after a separator. Once a name is read, a missing type specifier or type is
    // an error. The name's text is used only when the first test has set the pointer.
    if (!AcceptOneOf({TokenId::LowerIdentifier}, &name) ||
        !Expect(TokenId::TypeSpecifier, ErrorCode::ParameterTypeSpecifierNotFound, name->Text()))
        return nullptr;
    Owned<ParameterNode> node = MakeAtStart<ParameterNode>();
    node->ResultSyntaxType = TypeSyntax().release();
    if (node->ResultSyntaxType == nullptr) {
        ErrorAt(ErrorCode::ParameterTypeNotFound, name->Text());
        return nullptr;
    }
    node->Name = name->Text();
    StampEnd(*node);
    position.Accept();
    return node;
}

bool Parser::FunctionBody(GenericFunctionNode& function, const String& name) {
    if (!Expect(TokenId::BeginScope, ErrorCode::FunctionBodyNotFound, name)) return false;
    // Counted from inside the brace, so template arguments in parameter or return types do not
    // mark the function's statements; they still count towards the class.
    const uint32_t listsBefore = TemplateArgumentLists;
    Statements(function);
    NoteTemplateArguments(function, listsBefore);
    bool closed = ExpectEndOfScope(ErrorCode::FunctionBodyNotComplete, name);
    // Done even when the body was not closed. PropertyAccessor relies on this, as it stamps no end
    // itself.
    StampEnd(function);
    return closed;
}

Owned<SendsEventNode> Parser::Sends() {
    SavedPosition position(*this);
    if (!Accept({TokenId::Sends})) return nullptr;
    Owned<SendsEventNode> node = MakeAtStart<SendsEventNode>();
    const Token* nameToken = nullptr;
    if (!ExpectToken(TokenId::UpperIdentifier, &nameToken, ErrorCode::SendsEventStatementNameNotFound)) return nullptr;
    node->Name = nameToken->Text();
    const String& name = node->Name;
    if (!OptionalType(node->EventType, ErrorCode::SendsEventStatementTypeNotFound, name)) return nullptr;
    // The type is mandatory here, but OptionalType accepts its absence, so that case gets its own
    // error.
    if (node->EventType == nullptr) {
        ErrorAt(ErrorCode::SendsEventStatementTypeSpecifierNotFound, name);
        return nullptr;
    }
    if (!Expect(TokenId::StatementSeparator, ErrorCode::SendsEventStatementNotComplete, name)) return nullptr;
    StampEnd(*node);
    position.Accept();
    return node;
}

bool Parser::HasStaticAttribute(const NodeList<AttributeNode>& attributes) {
    return ContainsAttribute(attributes, StaticName());
}

void Parser::CheckFunctionAttributes(FunctionNode& function) {
    CheckAttributes(function.Attributes, function.Name, function.IsStatic, function.VirtualMode);
}

void Parser::CheckPropertyAttributes(MemberVariableNode& property) {
    CheckAttributes(property.Attributes, property.Name, property.IsStatic, property.VirtualMode);
}

void Parser::CheckAttributes(const NodeList<AttributeNode>& attributes, const String& name, bool& isStatic,
                             int32_t& virtualMode) {
    // Only ever sets the flag, and virtualMode is likewise left alone when neither of the other
    // two names is present.
    if (HasStaticAttribute(attributes)) isStatic = true;
    if (ContainsAttribute(attributes, VirtualName())) {
        // Returning at once means that Static, Virtual and Override together raise one error, not
        // two.
        if (isStatic) {
            ErrorAt(ErrorCode::StaticCannotBeVirtual, name);
            return;
        }
        virtualMode = VirtualModes::Virtual;
    }
    if (ContainsAttribute(attributes, OverrideName())) {
        // Depends on the Virtual test above having run first. Virtual with Override raises an
        // error and leaves the mode at Virtual, Static with Override raises an error and leaves it
        // unchanged, and Override alone sets it.
        if (virtualMode == VirtualModes::Virtual)
            ErrorAt(ErrorCode::UnnecessaryVirtualAndOverride, name);
        else if (isStatic)
            ErrorAt(ErrorCode::StaticCannotBeOverriding, name);
        else
            virtualMode = VirtualModes::Override;
    }
}

}  // namespace Mivra
