#include "script/compiler/checker/TypeChecker.hpp"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "script/compiler/checker/ParseEvent.hpp"
#include "script/compiler/operators/OperatorTables.hpp"
#include "script/compiler/parser/Parser.hpp"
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

// What the composition walk records of a type while the type is on its path; a finished type
// has its depth instead.
constexpr int32_t OnPath = -1;

// The composition walk follows the types declared in script, of this library or another; the
// native ones nest only as deep as their bindings make them.
BoundType* ScriptTypeOrNull(BoundType* type) { return type != nullptr && type->IsNative == 0 ? type : nullptr; }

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
    ThisName = &GlobalNames::This();
    CollectExternalTypes();
    SearchList.PushBack(builder.GetLibrary());
    for (const LibraryRef& library : module) SearchList.PushBack(library.Get());

    if (!RunWalk(ClassCollector)) return;
    CollectAllTemplateInstances();
    if (Errors->WasError || !RunWalk(BaseSetup)) return;
    CheckCompositions();
    AnnounceTypes();
    if (!RunWalk(MemberSetup)) return;
    CheckOverrides();
    if (Errors->WasError) return;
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

// A value type may not hold itself through its value fields, no class may be its own base, and
// base classes and structs held by value may not nest deeper than the parser lets syntax nest.
// The walk follows those links from every type made here, through the types of other libraries
// too, keeping on a path of its own the types it is inside. A base that re-enters a type on the
// path, or that makes its class too deep, is cut after the error, so that nothing that follows
// the chain later runs for ever or nests without bound.
void TypeChecker::CheckCompositions() {
    // The depth of each finished type: 0 without links, else one more than its deepest link.
    Vorn::HashMap<BoundType*, int32_t> depths;
    struct Step {
        BoundType* Type;
        bool BaseFollowed;
        decltype(BoundType::InstanceFields)::Iterator NextField;
        int32_t Depth;
    };
    std::vector<Step> path;
    auto enter = [&](BoundType* type) {
        depths.Insert(type, OnPath);
        path.push_back(Step{type, false, type->InstanceFields.begin(), 0});
    };
    for (BoundType* start : CreatedTypes) {
        if (depths.FindPair(start) != nullptr) continue;
        enter(start);
        while (!path.empty()) {
            Step& step = path.back();
            BoundType* link = nullptr;
            const CodeLocation* linkLocation = nullptr;
            bool linkIsBase = !step.BaseFollowed;
            if (!step.BaseFollowed) {
                step.BaseFollowed = true;
                link = ScriptTypeOrNull(step.Type->BaseType);
                if (link != nullptr) linkLocation = &link->Location;
            } else if (step.NextField != step.Type->InstanceFields.end()) {
                Field* field = step.NextField->value;
                ++step.NextField;
                if (Type::IsValueType(field->PropertyType)) {
                    link = ScriptTypeOrNull(static_cast<BoundType*>(field->PropertyType));
                    linkLocation = &field->Location;
                }
            } else {
                if (step.Depth > Parser::MaxNestingDepth) {
                    static const Vorn::String message = Vorn::String::Format(
                        "Base classes and structs held by value are nested more than %d levels deep.",
                        static_cast<int>(Parser::MaxNestingDepth));
                    Errors->Raise(step.Type->Location, ErrorCode::CustomError, message.Data());
                    step.Type->BaseType = nullptr;
                    step.Depth = 0;
                }
                const int32_t depth = step.Depth;
                depths.Insert(step.Type, depth);
                path.pop_back();
                if (!path.empty()) path.back().Depth = std::max(path.back().Depth, depth + 1);
                continue;
            }
            if (link == nullptr) continue;
            const auto* walked = depths.FindPair(link);
            if (walked == nullptr) {
                enter(link);
            } else if (walked->value == OnPath) {
                Errors->Raise(*linkLocation, ErrorCode::CompositionCycleDetected);
                if (linkIsBase) step.Type->BaseType = nullptr;
            } else {
                step.Depth = std::max(step.Depth, walked->value + 1);
            }
        }
    }
}

void TypeChecker::RaiseError(const SyntaxNode* node, ErrorCode code, ...) {
    va_list arguments;
    va_start(arguments, code);
    Errors->Raise(Locate(node->Location), code, arguments);
    va_end(arguments);
}

}  // namespace Mivra
