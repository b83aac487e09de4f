#include "script/vm/instructions/ObjectInstructions.hpp"

#include "script/vm/ExceptionReport.hpp"
#include "script/vm/HandleManager.hpp"

namespace Mivra::Executor {

// When a pre-constructor raised, the object is gone already and the result slot stays unwritten.
// The constructor call that follows builds the object's native part.
Next NewObject(Activation& activation, const CreateInstruction& record, int32_t pc) {
    Handle object = activation.State->AllocateHeapObjectToConstruct(record.ObjectType, *activation.Report, 0);
    if (activation.Report->HasPendingException()) return Leave;
    PlaceHandle(activation, record.ResultLocal, object);
    return pc + sizeof(record);
}

// The object lives in the frame's own storage, as long as the frame; its handle is not counted.
Next LocalObject(Activation& activation, const LocalObjectInstruction& record, int32_t pc) {
    Handle object = activation.State->AllocateStackObject(activation.FrameBase + record.StorageLocal,
                                                          record.ObjectType, *activation.Report);
    if (activation.Report->HasPendingException()) return Leave;
    PlaceHandle(activation, record.ResultLocal, object);
    return pc + sizeof(record);
}

// A null handle deletes nothing. Only heap objects may be deleted, and only through a handle to
// the whole object; the object's destructors run and every other handle to it becomes null.
Next DeleteObject(Activation& activation, const OperandInstruction& record, int32_t pc) {
    unsigned char* slot = Resolve(activation, record.Value);
    if (slot == nullptr) return Leave;
    auto& handle = *reinterpret_cast<Handle*>(slot);
    if (!handle.Delete()) {
        Vorn::String manager = handle.Manager->GetName();
        activation.State->ThrowException(
            *activation.Report,
            Vorn::String::Format("We attempted to delete a '%s' handle, but we aren't allowed to", manager.Data()));
        return Leave;
    }
    return pc + sizeof(record);
}

}  // namespace Mivra::Executor
