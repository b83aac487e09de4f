#pragma once

namespace Mivra {

class Core;
class LibraryBuilder;

// The component-wise functions of Math, for every type of the Real family (from "Abs" to
// "ApproximatelyEqual"), then of the Integer family, then of the Boolean family. Each
// overload's Function carries its component count; "ACos", "ASin", "Sqrt" and "FMod" raise on
// the first component outside their domain, with the text of the whole argument.
void BindMathFunctions(LibraryBuilder& builder, Core& core);

}  // namespace Mivra
