#pragma once

namespace Mivra {

// One constant empty text that lies outside every String. New ranges and iterators start on it,
// and some empty results point at it; a position on it is never read past its zero byte.
inline constexpr char StaticEmptyText[1] = "";

}  // namespace Mivra
