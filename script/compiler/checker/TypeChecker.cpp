#include "script/compiler/checker/TypeChecker.hpp"

#include <cstdarg>

#include "script/compiler/checker/ParseEvent.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/compiler/syntax/NodeArena.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/Field.hpp"
#include "script/types/GlobalNames.hpp"
#include "script/types/Library.hpp"
#include "script/types/LibraryBuilder.hpp"
#include "script/types/Module.hpp"
#include "support/EventHandler.hpp"

namespace Mivra {

namespace {

// States of a type in the composition-cycle walk.
constexpr uint8_t NotVisited = 0;
constexpr uint8_t InProgress = 1;
constexpr uint8_t Done = 2;

}  // namespace

TypeChecker::TypeChecker(CompilationErrors* errors) : Errors(errors) {
    ClassCollector.Register<ClassNode, &TypeChecker::CollectClass>();
    ClassCollector.Register<EnumNode, &TypeChecker::CollectEnum>();

    BaseSetup.Register<ClassNode, &TypeChecker::SetupClassBases>();
    BaseSetup.Register<SendsEventNode, &TypeChecker::SetupSendsEvent>();
    BaseSetup.Register<EnumNode, &TypeChecker::CheckEnumBase>();
    BaseSetup.Register<MemberVariableNode, &TypeChecker::SetupMemberVariable>();

    MemberSetup.Register<ClassNode, &TypeChecker::EnterClass>();
    MemberSetup.Register<ConstructorNode, &TypeChecker::SetupConstructor>();
    MemberSetup.Register<DestructorNode, &TypeChecker::SetupDestructor>();
    MemberSetup.Register<FunctionNode, &TypeChecker::SetupFunction>();
    MemberSetup.Register<MemberVariableNode, &TypeChecker::SetupPropertyAccessors>();

    for (SyntaxWalker* walker : {&ClassCollector, &BaseSetup, &MemberSetup})
        walker->Errors = errors;
}

TypeChecker::~TypeChecker() {
    for (ClassNode* node : OwnedTemplateClasses) delete node;
}

void TypeChecker::Check(RootNode* root, LibraryBuilder& builder, EventHandler* project, const Module& module) {
    Root = root;
    Builder = &builder;
    Project = project;
    CompiledModule = &module;
    CoreLibrary = &Core::GetInstance();
    Operators = &OperatorTables::GetInstance();
    OverloadedMethodsType = CoreLibrary->OverloadedMethodsType;
    ThisName = &GlobalNames::This();
    CollectExternalTypes();
    SearchList.PushBack(builder.GetLibrary());
    for (const LibraryRef& library : module) SearchList.PushBack(library.Get());

    if (!RunWalk(ClassCollector)) return;
    CollectAllTemplateInstances();
    if (Errors->WasError || !RunWalk(BaseSetup)) return;
    AnnounceTypes();
    Vorn::HashMap<BoundType*, uint8_t> visited;
    for (BoundType* type : CreatedTypes) DetectCompositionCycle(type, visited, type->Location);
    if (!RunWalk(MemberSetup)) return;
    NameDeclarationLocations(Root, nullptr);
    builder.GenerateFieldAccessors();
    if (!CheckBodies()) return;
    ReportAccessErrors();
}

// Each walk starts with empty class and function stacks.
bool TypeChecker::RunWalk(SyntaxWalker& walker) {
    NodeArena::Scope arena(Root->Arena);
    CheckerContext context;
    SyntaxNode* rootSlot = Root;
    walker.Walk(this, &rootSlot, context);
    return !Errors->WasError;
}

void TypeChecker::CollectExternalTypes() {
    for (const LibraryRef& library : *CompiledModule) {
        for (const auto& entry : library->TypesByName) {
            if (BoundType* first = ExternalTypes.FindValue(entry.key, nullptr)) {
                Errors->Raise(CodeLocation(), ErrorCode::ExternalTypeNamesCollide, entry.value->Name.Data(),
                              library->Name.Data(), first->SourceLibrary->Name.Data());
                return;
            }
            ExternalTypes.Insert(entry.key, entry.value);
        }
    }
}

void TypeChecker::AnnounceTypes() {
    if (Project == nullptr || Project->FindDelegateList(GlobalNames::TypeParsed()) == nullptr) return;
    auto announce = [this](const SyntaxNode* node, BoundType* type) {
        ParseEvent event;
        event.Builder = Builder;
        event.Type = type;
        event.Location = node->Location;
        EventSend(Project, GlobalNames::TypeParsed(), &event);
    };
    for (ClassNode* node : Root->Classes)
        if (node != nullptr) announce(node, node->Type);
    for (EnumNode* node : Root->Enums)
        if (node != nullptr) announce(node, node->Type);
}

// A value type may not hold itself through its value fields, and no class may be its own base.
// True when the walk re-entered the type; a base chain that does so is cut there, so that
// nothing that follows the chain later runs for ever.
bool TypeChecker::DetectCompositionCycle(BoundType* type, Vorn::HashMap<BoundType*, uint8_t>& visited,
                                         const CodeLocation& location) {
    uint8_t state = visited.FindValue(type, NotVisited);
    if (state == InProgress) {
        Errors->Raise(location, ErrorCode::CompositionCycleDetected);
        return true;
    }
    if (state == Done) return false;
    visited.Insert(type, InProgress);
    if (type->BaseType != nullptr && IsBuiltHere(type->BaseType) &&
        DetectCompositionCycle(type->BaseType, visited, type->BaseType->Location))
        type->BaseType = nullptr;
    for (const auto& entry : type->InstanceFields) {
        Field* field = entry.value;
        if (Type::IsValueType(field->PropertyType) && IsBuiltHere(field->PropertyType))
            DetectCompositionCycle(static_cast<BoundType*>(field->PropertyType), visited, field->Location);
    }
    visited.Insert(type, Done);
    return false;
}

// Types made while the library is built have no source library until it is created.
bool TypeChecker::IsBuiltHere(const Type* type) const {
    return type->SourceLibrary == nullptr || type->SourceLibrary == Builder->GetLibrary();
}

void TypeChecker::RaiseError(const SyntaxNode* node, ErrorCode code, ...) {
    va_list arguments;
    va_start(arguments, code);
    Errors->Raise(Locate(node->Location), code, arguments);
    va_end(arguments);
}

}  // namespace Mivra
