#pragma once

namespace Mivra {

// Makes the language's own static libraries, which registers the setup functions of their
// types, unless they exist already. It runs in static initialisation, before the program's
// entry point, and again at the language set-up, which keeps the registrations in every
// program that sets the language up.
void RegisterLanguageLibraries();

}  // namespace Mivra
