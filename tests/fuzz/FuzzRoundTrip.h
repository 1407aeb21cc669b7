#pragma once

#include <string>

#include "tests/fuzz/FuzzMutator.h"

namespace kytest {

// Compares two forms a round-trip reader wrote of the same input: empty
// when they are equal, or differ only where the short list of known
// differences (FuzzRoundTrip.cpp) names the difference and its reason for
// the reader; otherwise the first place that differs, with both values.
// JSON forms are compared by value and by each number's written text;
// other forms byte by byte.
std::string writtenFormsDiffer(const std::string& reader, FuzzFormat format, const std::string& first,
                               const std::string& second);

}  // namespace kytest
