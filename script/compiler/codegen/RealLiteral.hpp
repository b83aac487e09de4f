#pragma once

namespace Mivra {

// The value of a real literal's text as the C runtime's strtod reads it (the program keeps the
// "C" numeric locale): the longest prefix that makes a number, correctly rounded to double.
double RealLiteralValue(const char* text);

}  // namespace Mivra
