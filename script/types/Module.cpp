#include "script/types/Module.hpp"

#include "script/types/CoreLibrary.hpp"

namespace Mivra {

Module::Module() { PushBack(Core::GetInstance().GetLibrary()); }

}  // namespace Mivra
