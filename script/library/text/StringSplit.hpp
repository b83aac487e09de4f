#pragma once

namespace Mivra {

class Call;
class ExceptionReport;
struct StringSplitRange;

// Moves the split to its next piece: the bytes of the rest up to the next separator, or the
// whole rest when none follows. With no rest left the piece becomes empty, on StaticEmptyText.
void AdvanceSplit(StringSplitRange& split);

// The native of StringRange.Split(separator): a new split of this range, already on its first piece.
void SplitStringRange(Call& call, ExceptionReport& report);

}  // namespace Mivra
