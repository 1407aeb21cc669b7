#pragma once

#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzRandom.h"

namespace kytest {

// What kind of bytes a loader reads; it picks the mutations that reach it.
enum class FuzzFormat {
    // A JSON document: edits of its values and structure as well as of its
    // bytes, numbers replaced by edge values, deep nesting.
    kJson,
    // Any other bytes (media, encrypted files, Base64 text): bit flips,
    // insertions, deletions, repeated chunks, truncation, and fields of 1 to
    // 8 bytes replaced by edge values in either byte order.
    kBinary,
};

// Makes input number i of a loader from one of its seeds, the same input
// for the same (seed text, stream seed) on every run and machine.
class FuzzMutator {
public:
    FuzzMutator(FuzzFormat format, uint64_t streamSeed);

    // One to four mutations of seed.
    std::string mutate(const std::string& seed);

    // The single mutations, each on its own (public for the harness's tests).
    void flipBits(std::string& bytes);
    void insertBytes(std::string& bytes);
    void deleteBytes(std::string& bytes);
    void duplicateChunk(std::string& bytes);
    void truncate(std::string& bytes);
    // Text: a number token takes an edge value (huge, negative, NaN, 0,
    // past the int and float ranges). Binary: a field does.
    void replaceNumber(std::string& bytes);
    // Text: a number token becomes an array or object nested far deeper
    // than any reader allows. Binary: a chunk is repeated many times over.
    void nestDeeply(std::string& bytes);
    // JSON: a value changes kind or takes an edge value, a member or element
    // goes, is repeated or takes a copy of another part of the document.
    // Bytes that do not parse are left alone.
    void editJson(std::string& bytes);

private:
    FuzzFormat mFormat;
    FuzzRandom mRandom;
};

}  // namespace kytest
