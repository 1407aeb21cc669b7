#pragma once

#include <string>
#include <vector>

namespace kytest {

// The bytes of a TrueType collection (.ttc) holding the faces of the given
// single-face font files, in order; empty when a file cannot be read or is
// not a TrueType/OpenType font.
std::string makeFontCollection(const std::vector<std::string>& fontFiles);

}  // namespace kytest
