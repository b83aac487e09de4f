#pragma once

namespace Mivra {

// The value of a real literal's text as the C runtime's strtod reads it (the program keeps the
// "C" numeric locale): the longest prefix that makes a number, correctly rounded to double.
double RealLiteralValue(const char* text);

// The value of a Real literal's text rounded once, straight to single precision, as strtof reads
// it: rounding the double value again could land on the other neighbour of a decimal close to a
// tie. Values beyond the range of a single become infinities.
float SingleRealLiteralValue(const char* text);

}  // namespace Mivra
