#pragma once

namespace Mivra {

class LibraryBuilder;

// Registers the Core library's templates: "Property" and "Array" with the parameter "Type", then
// "HashMap" and "KeyValue" with the parameters "Key" and "Value".
void RegisterCoreTemplates(LibraryBuilder& builder);

}  // namespace Mivra
