#pragma once

// Sets the foreground colour of console text (1 blue, 2 green, 4 red, 8 bright, combined) over
// the kept background colour, black. A foreground equal to the background changes nothing.
void SetConsoleColor(int foreground);
