#pragma once

namespace Mivra {

// The value of a real literal's text as the C runtime's strtod reads it (the program keeps the
// "C" numeric locale): the longest prefix that makes a number, correctly rounded to double.
double RealLiteralValue(const char* text);

// The value rounded to single precision; values beyond its range become infinities.
float RoundToSingle(double value);

}  // namespace Mivra
