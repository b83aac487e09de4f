#pragma once

#include <type_traits>

#include "script/compiler/syntax/SyntaxNode.hpp"
#include "script/types/BoundType.hpp"
#include "script/types/TypeId.hpp"

namespace Mivra {

// The syntax node or syntax type as a Target when its class is Target or derives from it; null
// for null and for an object of another class. A const object casts to a const Target. A node is
// tested by the lineage bits of its syntax class. Every syntax type class has one bound type,
// whose base chain is the class's own: the test follows that short chain instead of the run-time
// type information of the deep classes.
template <typename Target, typename Object>
    requires std::is_base_of_v<IMivraObject, std::remove_const_t<Object>>
auto* NodeCast(Object* object) {
    using Result = std::conditional_t<std::is_const_v<Object>, const Target, Target>;
    if (object == nullptr) return static_cast<Result*>(nullptr);
    if constexpr (std::is_base_of_v<SyntaxNode, std::remove_const_t<Object>> && std::is_base_of_v<SyntaxNode, Target>) {
        return object->GetSyntaxClass().template IsA<Target>() ? static_cast<Result*>(object)
                                                                : static_cast<Result*>(nullptr);
    } else {
        const BoundType* wanted = TypeId<Target>();
        for (const BoundType* type = object->GetDerivedType(); type != nullptr; type = type->BaseType)
            if (type == wanted) return static_cast<Result*>(object);
        return static_cast<Result*>(nullptr);
    }
}

}  // namespace Mivra
