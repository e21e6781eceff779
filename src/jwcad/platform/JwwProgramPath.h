// The Jw_cad program path taken from the command line that the registry associates with its drawings.
#pragma once

#include <string>

// Keeps the part before the first space followed by a double quote; if what is left begins with a double
// quote, removes it and then a double quote at its end. "" stays "".
std::u16string jwwProgramPathFromCommand(const std::u16string &command);
