#pragma once

namespace Mivra {

class Call;
class ExceptionReport;

// Natives that several Core types bind under their own names.

// The property "All" of the range and iterator types: the object's own handle, with one more
// reference unless the handle is not counted.
void RangeAll(Call& call, ExceptionReport& report);

// The static "AllNonZero" of Math for each type of the value families: true unless some
// component's bytes are all zero, so a Real component of negative zero counts as non-zero. The
// function's ComponentCheckData gives the component count and the argument type.
void AllNonZero(Call& call, ExceptionReport& report);
// The static "AnyNonZero" of Math for each type of the value families: true as soon as some
// component has a byte set, read like AllNonZero.
void AnyNonZero(Call& call, ExceptionReport& report);

}  // namespace Mivra
