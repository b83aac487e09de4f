/*
 * Does the range-checked access to the list's entries and binds the list for scripts, which can
 * read Length but change it only through Add and Clear.
 */
#include "scripting/MArray.hpp"

#include "engine/objects/IEntity.hpp"
#include "scripting/bindings/GameBinding.hpp"

IEntity* MArray::Get(int32_t index) const {
    return index >= 0 && index < GetLength() ? entries[static_cast<size_t>(index)].Get() : nullptr;
}

void MArray::Set(int32_t index, IEntity* object) {
    if (index >= 0 && index < GetLength()) {
        // Storing null keeps the slot, so Length and the later indexes stay the same.
        entries[static_cast<size_t>(index)] = object;
    }
}

void BindMArray(Mivra::LibraryBuilder& builder, Mivra::BoundType* type) {
    Mivra::BindMethod<&MArray::Get>(builder, type, "Get");
    Mivra::BindMethod<&MArray::Set>(builder, type, "Set");
    Mivra::BindMethod<&MArray::Add>(builder, type, "Add");
    Mivra::BindGetterSetter<&MArray::GetLength>(builder, type, "Length");
    Mivra::BindConstructor<MArray>(builder, type);
    // The entries lie in a vector, whose storage is released only when this runs.
    Mivra::BindDestructor<MArray>(builder, type);
    Mivra::BindMethod<&MArray::Clear>(builder, type, "Clear");
}
