/*
 * Turns a seed into a damaged input by applying a few random mutations in a row, weighted by the
 * input's format. JSON is edited both as a parsed tree, which keeps it well formed so that it gets
 * deep into a reader, and as raw bytes, which may break its syntax; other input is edited as bytes
 * only. Each mutation changes the string in place and may leave it alone when it does not apply.
 * All random choices come from the one stream in mRandom, so the order of the draws decides what a
 * stream seed produces.
 */
#include "tests/fuzz/FuzzMutator.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

#include "Render/Core/JsonReader.h"

namespace kytest {
namespace {

// Inputs never grow past this: a mutation that would is skipped, so one
// input stays cheap to make and to read.
constexpr size_t kMaxInputBytes = size_t{4} << 20;

// Numbers at the edges of what readers convert: zero and signs, the int32,
// uint32, int64 and uint64 ranges, the float range, the GL texture limit,
// the claims of a hostile image header, huge and tiny doubles, and tokens
// that are no JSON numbers at all.
const char* const kEdgeNumbers[] = {"0",
                                    "-0",
                                    "1",
                                    "-1",
                                    "255",
                                    "256",
                                    "65535",
                                    "65536",
                                    "16384",
                                    "16385",
                                    "21921",
                                    "1061688",
                                    "2147483647",
                                    "2147483648",
                                    "-2147483648",
                                    "-2147483649",
                                    "4294967296",
                                    "100000000",
                                    "1e9",
                                    "1e18",
                                    "9223372036854775807",
                                    "-9223372036854775808",
                                    "18446744073709551615",
                                    "18446744073709551616",
                                    "3.4e38",
                                    "3.5e38",
                                    "-3.5e38",
                                    "1e300",
                                    "-1e300",
                                    "1e308",
                                    "1e309",
                                    "1e-45",
                                    "1e-320",
                                    "0.5",
                                    "-0.5",
                                    "NaN",
                                    "Infinity",
                                    "-Infinity",
                                    "1e999",
                                    "-1e-7"};

// Zero, one and the ends of the signed and unsigned ranges of 8, 16, 32 and 64 bits. replaceNumber
// writes only as many low bytes as its field has, so 0xFFFF in a field of one byte becomes 0xFF
// and 0x8000 becomes 0.
const uint64_t kEdgeFields[] = {0,
                                1,
                                0x7F,
                                0x80,
                                0xFF,
                                0x7FFF,
                                0x8000,
                                0xFFFF,
                                0x7FFFFFFF,
                                0x80000000,
                                0xFFFFFFFF,
                                0x7FFFFFFFFFFFFFFFull,
                                0x8000000000000000ull,
                                0xFFFFFFFFFFFFFFFFull};

// Nesting depths around the readers' limit of 512 and far beyond it.
const size_t kDepths[] = {64, 511, 512, 513, 600, 5000, 200000};

// The punctuation, digits and signs of JSON and the letters of true, false and null. The array
// ends in a NUL, which insertBytes keeps out of its picks with sizeof minus 1.
const char kJsonBytes[] = "{}[]\",:0123456789-+.eE \\ntrufalsn";

// Looks at characters only, not at JSON structure, so digits inside a string can count too: the 12
// in "a 12" is a start, the 1 in "x1" is not.
bool isNumberStart(const std::string& s, size_t i) {
    const char c = s[i];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-')) return false;
    // Not inside a word or another number.
    return i == 0 ||
           !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '.' || s[i - 1] == '_');
}

// Takes the character at i unseen, so the result is at least i + 1 and a token is never empty. The
// scan is greedy and does not check grammar: "1-2" is one token.
size_t numberEnd(const std::string& s, size_t i) {
    size_t j = i + 1;
    while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == 'e' ||
                            s[j] == 'E' || s[j] == '+' || s[j] == '-'))
        ++j;
    return j;
}

// The start of a random number token; npos when there is none.
size_t pickNumber(const std::string& s, FuzzRandom& random) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isNumberStart(s, i)) {
            starts.push_back(i);
            // Goes on behind the token; the loop's own increment makes up for the minus 1. In
            // [12,-3.5] the starts are 1 and 4, and the digits within each number are not offered
            // again.
            i = numberEnd(s, i) - 1;
        }
    }
    return starts.empty() ? std::string::npos : starts[random.below(starts.size())];
}

// Lists the root first and then everything below it, so the list is never empty, even for a lone
// number. Member names are not listed. The pointers lead into the document and hold only until an
// edit moves or frees what they point to.
void collectValues(rapidjson::Value& value, std::vector<rapidjson::Value*>& out) {
    out.push_back(&value);
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) collectValues(member.value, out);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) collectValues(element, out);
    }
}

}  // namespace

// The same format, stream seed and sequence of mutate calls give the same inputs. Adding, dropping
// or reordering a draw in any mutation changes what follows it in the stream.
FuzzMutator::FuzzMutator(FuzzFormat format, uint64_t streamSeed) : mFormat(format), mRandom(streamSeed) {}

std::string FuzzMutator::mutate(const std::string& seed) {
    std::string bytes = seed;
    // One to four mutations, each working on the result of the one before. Some may do nothing, so
    // the result can equal the seed.
    const size_t count = 1 + mRandom.below(4);
    for (size_t i = 0; i < count; ++i) {
        // Each bound is the running sum of the shares, out of 100. For JSON, 0 to 39 edits the
        // tree and 40 to 59 replaces a number, shares of 40 and 20; a new mutation has to take its
        // share from the others.
        const size_t pick = mRandom.below(100);
        if (mFormat == FuzzFormat::kJson) {
            if (pick < 40) {
                editJson(bytes);
            } else if (pick < 60) {
                replaceNumber(bytes);
            } else if (pick < 65) {
                nestDeeply(bytes);
            } else if (pick < 73) {
                flipBits(bytes);
            } else if (pick < 81) {
                insertBytes(bytes);
            } else if (pick < 89) {
                deleteBytes(bytes);
            } else if (pick < 95) {
                duplicateChunk(bytes);
            } else {
                truncate(bytes);
            }
        } else {
            if (pick < 25) {
                flipBits(bytes);
            } else if (pick < 50) {
                replaceNumber(bytes);
            } else if (pick < 62) {
                insertBytes(bytes);
            } else if (pick < 74) {
                deleteBytes(bytes);
            } else if (pick < 86) {
                duplicateChunk(bytes);
            } else if (pick < 90) {
                nestDeeply(bytes);
            } else {
                truncate(bytes);
            }
        }
    }
    return bytes;
}

void FuzzMutator::flipBits(std::string& bytes) {
    if (bytes.empty()) return;
    const size_t flips = 1 + mRandom.below(8);
    for (size_t i = 0; i < flips; ++i) {
        const size_t at = mRandom.below(bytes.size());
        // The same bit may be picked twice, which puts it back.
        bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ (1u << mRandom.below(8)));
    }
}

void FuzzMutator::insertBytes(std::string& bytes) {
    const size_t count = 1 + mRandom.below(16);
    if (bytes.size() + count > kMaxInputBytes) return;
    std::string inserted;
    for (size_t i = 0; i < count; ++i) {
        if (mFormat == FuzzFormat::kJson && !mRandom.oneIn(4)) {
            inserted += kJsonBytes[mRandom.below(sizeof kJsonBytes - 1)];
        } else {
            inserted += static_cast<char>(mRandom.below(256));
        }
    }
    // The + 1 allows a position behind the last byte, which also makes the insertion work on an
    // empty string.
    bytes.insert(mRandom.below(bytes.size() + 1), inserted);
}

void FuzzMutator::deleteBytes(std::string& bytes) {
    if (bytes.empty()) return;
    const size_t at = mRandom.below(bytes.size());
    // The position is inside the string, so at least one byte remains to delete and the range is
    // never empty. With 10 bytes and position 7, one to three bytes go.
    const size_t count = 1 + mRandom.below(std::min<size_t>(64, bytes.size() - at));
    bytes.erase(at, count);
}

void FuzzMutator::duplicateChunk(std::string& bytes) {
    if (bytes.empty()) return;
    const size_t from = mRandom.below(bytes.size());
    const size_t length = 1 + mRandom.below(std::min<size_t>(256, bytes.size() - from));
    if (bytes.size() + length > kMaxInputBytes) return;
    // The chunk is copied out before the insertion shifts the bytes. It lands anywhere in the
    // string, not just beside its source.
    const std::string chunk = bytes.substr(from, length);
    bytes.insert(mRandom.below(bytes.size() + 1), chunk);
}

void FuzzMutator::truncate(std::string& bytes) {
    if (bytes.empty()) return;
    // The new length is below the old one, so at least one byte goes and the string may end up
    // empty.
    bytes.resize(mRandom.below(bytes.size()));
}

void FuzzMutator::replaceNumber(std::string& bytes) {
    if (mFormat == FuzzFormat::kJson) {
        const size_t at = pickNumber(bytes, mRandom);
        if (at == std::string::npos) return;
        bytes.replace(at, numberEnd(bytes, at) - at, kEdgeNumbers[mRandom.below(std::size(kEdgeNumbers))]);
        return;
    }
    if (bytes.empty()) return;
    const size_t widths[] = {1, 2, 4, 8};
    // A field wider than the input shrinks to fit: 8 on an input of 3 bytes becomes 3. This also
    // keeps the subtraction in the next line from wrapping.
    const size_t width = std::min(widths[mRandom.below(4)], bytes.size());
    const size_t at = mRandom.below(bytes.size() - width + 1);
    const uint64_t value = kEdgeFields[mRandom.below(std::size(kEdgeFields))];
    const bool bigEndian = mRandom.oneIn(2);
    for (size_t i = 0; i < width; ++i) {
        // The shift picks the byte of value for position i. For 0x7FFF in two bytes, big-endian
        // shifts by 8 and then 0 and writes 7F FF; little-endian writes FF 7F.
        const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

void FuzzMutator::nestDeeply(std::string& bytes) {
    const size_t depth = kDepths[mRandom.below(std::size(kDepths))];
    if (mFormat == FuzzFormat::kJson) {
        const bool objects = mRandom.oneIn(2);
        const std::string open = objects ? "{\"a\":" : "[";
        const std::string close = objects ? "}" : "]";
        // Arrays cost 2 bytes a level and objects 6, so the greatest depth of 200000 adds 400000
        // or 1200000 bytes. An input with too little room left is not changed.
        if (bytes.size() + depth * (open.size() + close.size()) > kMaxInputBytes) return;
        std::string nested;
        nested.reserve(depth * (open.size() + close.size()) + 1);
        for (size_t i = 0; i < depth; ++i) nested += open;
        nested += '0';
        for (size_t i = 0; i < depth; ++i) nested += close;
        // The nest replaces a number, so it adds to the nesting already around that number: 511
        // levels put inside two arrays reach 513. Without any number the nest becomes the whole
        // input.
        const size_t at = pickNumber(bytes, mRandom);
        if (at == std::string::npos) {
            bytes = nested;
        } else {
            bytes.replace(at, numberEnd(bytes, at) - at, nested);
        }
        return;
    }
    if (bytes.empty()) return;
    const size_t from = mRandom.below(bytes.size());
    const size_t length = 1 + mRandom.below(std::min<size_t>(16, bytes.size() - from));
    // The inner min makes the remaining room 0 instead of wrapping when the input is already over
    // the limit. With 2 MiB of input and a run of 16 bytes there is room for 131072 copies, so a
    // depth of 200000 is cut to that.
    const size_t times = std::min(depth, (kMaxInputBytes - std::min(kMaxInputBytes, bytes.size())) / length);
    std::string repeated;
    repeated.reserve(length * times);
    for (size_t i = 0; i < times; ++i) repeated.append(bytes, from, length);
    // The copies go right in front of the run they were taken from, so it then stands there times
    // + 1 times in a row.
    bytes.insert(from, repeated);
}

void FuzzMutator::editJson(std::string& bytes) {
    rapidjson::Document document;
    // An earlier mutation may have broken the syntax; the tree edit is then skipped and the bytes
    // stay.
    if (!KYVideoEngine::Core::parseJsonDocument(document, bytes)) return;
    std::vector<rapidjson::Value*> values;
    collectValues(document, values);
    // The target may be the root itself. Only one edit is made per call, because an edit can
    // invalidate the other pointers in values.
    rapidjson::Value& target = *values[mRandom.below(values.size())];
    auto& allocator = document.GetAllocator();
    switch (mRandom.below(8)) {
        case 0: {  // an edge number
            // 3.5e38 fits a double but not a float, and 1e-320 is a subnormal double.
            const double doubles[] = {0.0, -1.0, 1e300, -1e300, 3.5e38, 1e-320, 0.5, 16385.0};
            switch (mRandom.below(5)) {
                case 0:
                    target.SetInt(static_cast<int>(mRandom.below(3)) - 1);
                    break;
                case 1:
                    // The minimum is written as a subtraction because 2147483648 does not fit an
                    // int.
                    target.SetInt(mRandom.oneIn(2) ? 2147483647 : -2147483647 - 1);
                    break;
                case 2:
                    target.SetInt64(mRandom.oneIn(2) ? INT64_MAX : INT64_MIN);
                    break;
                case 3:
                    target.SetUint64(UINT64_MAX);
                    break;
                default:
                    target.SetDouble(doubles[mRandom.below(std::size(doubles))]);
                    break;
            }
            break;
        }
        case 1: {  // another kind of value
            const char* const strings[] = {"", "a", "#FF00FF", "../../../etc/passwd", "%s%n", "main", "1.9"};
            switch (mRandom.below(5)) {
                case 0:
                    target.SetString(strings[mRandom.below(std::size(strings))], allocator);
                    break;
                case 1:
                    target.SetBool(mRandom.oneIn(2));
                    break;
                case 2:
                    target.SetNull();
                    break;
                case 3:
                    target.SetArray();
                    break;
                default:
                    target.SetObject();
                    break;
            }
            break;
        }
        case 2:  // a copy of some part of the document: names repeat,
                 // compositions come to show each other
            if (&target != &document) {
                // A deep copy is made before the target changes, so the source may be the target,
                // lie inside it or contain it. In the last case a composition ends up holding a
                // copy of its former self.
                rapidjson::Value copy(*values[mRandom.below(values.size())], allocator);
                target.Swap(copy);
            }
            break;
        case 3:  // a member or element goes
            if (target.IsObject() && target.MemberCount() > 0) {
                target.EraseMember(target.MemberBegin() + mRandom.below(target.MemberCount()));
            } else if (target.IsArray() && target.Size() > 0) {
                target.Erase(target.Begin() + mRandom.below(target.Size()));
            }
            break;
        case 4:  // a member or element is repeated
            if (target.IsObject() && target.MemberCount() > 0) {
                auto member = target.MemberBegin() + mRandom.below(target.MemberCount());
                // Name and value are copied first because AddMember may move the members when it
                // grows the object. It does not look for an equal name, so the object then holds
                // the name twice.
                rapidjson::Value name(member->name, allocator);
                rapidjson::Value value(member->value, allocator);
                target.AddMember(name, value, allocator);
            } else if (target.IsArray() && target.Size() > 0) {
                rapidjson::Value element(
                    target[static_cast<rapidjson::SizeType>(mRandom.below(target.Size()))], allocator);
                target.PushBack(element, allocator);
            }
            break;
        case 5:  // an array element repeated many times: long tables
            if (target.IsArray() && target.Size() > 0) {
                // The element is copied out of the array because PushBack may move the array's
                // storage, which would leave a reference into it dangling.
                const rapidjson::Value element(
                    target[static_cast<rapidjson::SizeType>(mRandom.below(target.Size()))], allocator);
                // Adds 16 to 2063 copies. If large elements take the written text past the limit,
                // the size check at the end drops the edit.
                const size_t times = 16 + mRandom.below(2048);
                for (size_t i = 0; i < times; ++i)
                    target.PushBack(rapidjson::Value(element, allocator), allocator);
            }
            break;
        case 6:  // a string value names something elsewhere in the document
        {
            std::vector<const rapidjson::Value*> strings;
            for (const rapidjson::Value* value : values) {
                if (value->IsString()) strings.push_back(value);
            }
            // The target may be of any kind, so a number or a whole object can turn into a name
            // used elsewhere.
            if (!strings.empty() && &target != &document)
                target.SetString(strings[mRandom.below(strings.size())]->GetString(), allocator);
            break;
        }
        default:  // an array of numbers of any length in place of the value
            if (&target != &document) {
                rapidjson::Value array(rapidjson::kArrayType);
                // Zero to eight elements, so the empty array is among them.
                const size_t length = mRandom.below(9);
                for (size_t i = 0; i < length; ++i) {
                    if (mRandom.oneIn(2)) {
                        // The cast comes before the subtraction so that the result can be
                        // negative: values run from -1000 to 1999.
                        array.PushBack(static_cast<int>(mRandom.below(3000)) - 1000, allocator);
                    } else {
                        array.PushBack(
                            static_cast<double>(static_cast<int>(mRandom.below(3000)) - 1000) / 7.0,
                            allocator);
                    }
                }
                target.Swap(array);
            }
            break;
    }
    std::string written = KYVideoEngine::Core::compactJson(document, bytes.size());
    // A result over the limit is thrown away and the input stays as it was before this edit.
    if (written.size() <= kMaxInputBytes) bytes = std::move(written);
}

}  // namespace kytest
