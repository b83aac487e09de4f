#pragma once

#include <cstdint>

#include "support/Array.hpp"
#include "support/String.hpp"

namespace Mivra {

class BoundType;
class Type;
struct TemplateInstantiator;

// How an instantiation of a template ended.
enum class TemplateInstanceStatus : int32_t {
    // The instance exists: found under its name, or just made by the template's callback.
    Instantiated = 0,
    // No library of the module offers a template of the name.
    NoSuchTemplate = 1,
    // The template's callback refused the arguments.
    Refused = 2,
    // The number of arguments is not the template's.
    WrongArgumentCount = 3,
};

struct TemplateInstanceResult {
    // Null unless the instance exists.
    BoundType* Type = nullptr;
    // The number of arguments the template takes; set only for WrongArgumentCount.
    int32_t ExpectedCount = 0;
    TemplateInstanceStatus Status = TemplateInstanceStatus::NoSuchTemplate;
};

// The name of an instance, by which it is found again: the template's name, then the written
// names of the arguments in brackets, separated by ", ", such as "HashMap[String, Integer]".
Vorn::String BuildTemplateInstanceName(const TemplateInstantiator& instantiator, const Vorn::Array<Type*>& arguments);

}  // namespace Mivra
