// The game's binding library as scripts see it: every bound type with its base, constructors,
// destructor and members, compared with the descriptions in tests/scripting/bound-types/ (one
// file per group of classes, each type described once, members in binding order).

#include "common/ScratchFolder.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Function.hpp"
#include "script/types/LanguageSetup.hpp"
#include "script/types/Property.hpp"
#include "script/types/TypeId.hpp"
#include "scripting/ThistleMivra.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A type as its description file gives it:
//   type IEntity : EventHandler
//     constructor (IEntity, Integer)
//     destructor
//     property Visible : Boolean
//     property [Static] Count : Integer (read-only)
//     function GetComponent(String) : IComponent
// constructors, then properties, then functions, each kind in the order of binding.
std::string Describe(const Mivra::BoundType* type) {
    std::ostringstream text;
    text << "type " << type->Name.Data();
    if (type->BaseType != nullptr) text << " : " << type->BaseType->Name.Data();
    text << "\n";
    for (const Mivra::Function* constructor : type->Constructors)
        text << "  constructor " << constructor->FunctionType->GetSignatureText().Data() << "\n";
    if (type->Destructor != nullptr) text << "  destructor\n";
    for (const Mivra::Property* property : type->AllProperties)
        text << "  property " << property->ToString().Data() << (property->Set == nullptr ? " (read-only)" : "") << "\n";
    for (const Mivra::Function* function : type->AllFunctions)
        if (function->Name.Data()[0] != '[')  // the accessors of properties are listed with them
            text << "  function " << function->ToString().Data() << "\n";
    return text.str();
}

// Every type of the library by script name, described, in the library's order.
std::vector<std::pair<std::string, std::string>> DescribeLibrary() {
    std::vector<std::pair<std::string, std::string>> types;
#define THISTLE_MIVRA_DESCRIBE(native, name, base, binder) \
    types.emplace_back(#name, Describe(Mivra::TypeId<native>()));
    THISTLE_MIVRA_TYPE_LIST(THISTLE_MIVRA_DESCRIBE)
#undef THISTLE_MIVRA_DESCRIBE
    return types;
}

// The descriptions of the files of the folder, by type name; a type's description runs from
// its "type" line to the next one.
std::map<std::string, std::string> ReadDescriptions(const fs::path& folder, std::vector<std::string>& duplicates) {
    std::map<std::string, std::string> descriptions;
    for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
        std::istringstream lines(TestSupport::ReadFile(file.path()));
        std::string name;
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("type ", 0) == 0) {
                name = line.substr(5, line.find(' ', 5) - 5);
                if (descriptions.contains(name)) duplicates.push_back(name);
                descriptions[name].clear();
            }
            descriptions[name] += line + "\n";
        }
    }
    return descriptions;
}

TEST(BoundLibraryTest, EveryTypeAndMemberIsBoundAsItsDescriptionSays) {
    Mivra::SetupLanguage();
    std::vector<std::string> duplicates;
    std::map<std::string, std::string> expected = ReadDescriptions("tests/scripting/bound-types", duplicates);
    EXPECT_TRUE(duplicates.empty()) << "described twice: " << duplicates.front();
    for (const auto& [name, description] : DescribeLibrary()) {
        EXPECT_EQ(description, expected[name]) << "type " << name;
        expected.erase(name);
    }
    for (const auto& [name, description] : expected) ADD_FAILURE() << "described but not bound: " << name;
}

}  // namespace
