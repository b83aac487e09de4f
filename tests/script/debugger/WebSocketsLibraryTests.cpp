/*
 * Checks how the WebSockets script library is put together: which types it owns, what it depends
 * on, and how its event type is linked to Core. Types are compared by pointer, so a second type
 * with the same name and layout would still fail.
 */
#include <gtest/gtest.h>

#include "script/debugger/WebSocketEvent.hpp"
#include "script/debugger/WebSocketsLibrary.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/CoreLibrary.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/Library.hpp"

namespace Mivra {
namespace {

using Vorn::String;

// Were WebSockets built before Core, the event type's base would be made in the WebSockets
// library too; it must be Core's EventData and the only type of the library.
TEST(WebSocketsLibraryTest, HoldsOnlyTheEventTypeBuiltOnCoresEventData) {
    WebSockets& webSockets = WebSockets::GetInstance();
    LibraryRef library = webSockets.GetLibrary();
    ASSERT_NE(library.Get(), nullptr);
    EXPECT_EQ(library->Name, String("WebSockets"));
    EXPECT_EQ(webSockets.BuildState, StaticLibrary::Built);
    // Core must be the single dependency, since it has to supply the base type before this library
    // is built.
    ASSERT_EQ(webSockets.Dependencies.Size(), 1u);
    EXPECT_EQ(*webSockets.Dependencies[0], &Core::GetInstance());

    ASSERT_EQ(library->OwnedTypes.Size(), 1u);
    auto* type = dynamic_cast<BoundType*>(*library->OwnedTypes[0]);
    // Stops here if the owned type is not a BoundType, as the checks below dereference it.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, TypeId<WebSocketEvent>());
    EXPECT_EQ(type->Name, String("WebSocketEvent"));
    // The lookup by name must lead to the same object as the list of owned types; nullptr is the
    // answer for an unknown name.
    EXPECT_EQ(library->TypesByName.FindValue(String("WebSocketEvent"), nullptr), type);
    EXPECT_EQ(type->SourceLibrary, library.Get());
    EXPECT_EQ(type->CopyMode, BoundType::ReferenceType);
    EXPECT_EQ(type->Size, static_cast<int32_t>(sizeof(WebSocketEvent)));

    ASSERT_NE(TypeId<EventData>(), nullptr);
    EXPECT_EQ(type->BaseType, TypeId<EventData>());
    // The base must also name Core's library as its source, which rules out a copy registered
    // under WebSockets.
    EXPECT_EQ(type->BaseType->SourceLibrary, Core::GetInstance().GetLibrary().Get());
}

TEST(WebSocketsLibraryTest, TheEventTypeHasNoMembers) {
    BoundType* type = TypeId<WebSocketEvent>();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->PreConstructor, nullptr);
    EXPECT_EQ(type->Constructors.Size(), 0u);
    EXPECT_EQ(type->Destructor, nullptr);
    EXPECT_EQ(type->AllFunctions.Size(), 0u);
    EXPECT_EQ(type->AllProperties.Size(), 0u);
    EXPECT_EQ(type->SendsEvents.Size(), 0u);
    EXPECT_EQ(WebSockets::GetInstance().GetLibrary()->OwnedFunctions.Size(), 0u);
}

TEST(WebSocketsLibraryTest, AnEventAnswersItsOwnTypeAlsoThroughItsBase) {
    WebSocketEvent event;
    // The call goes through a reference to the base, so an answer that followed the static type
    // would be EventData's and fail.
    const EventData& base = event;
    EXPECT_EQ(base.GetDerivedType(), TypeId<WebSocketEvent>());
}

}  // namespace
}  // namespace Mivra
