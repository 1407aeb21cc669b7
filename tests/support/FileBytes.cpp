/*
 * Reads whole files in binary mode, as bytes or as a string.
 */
#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace kytest {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open equals the end iterator at once.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileString(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kytest
