#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kytest {

// The whole bytes of a file; empty when it cannot be read.
std::vector<uint8_t> fileBytes(const std::string& path);
std::string fileString(const std::string& path);

}  // namespace kytest
