#include "Render/Core/StringUtils.h"

#include <cctype>
#include <cstdint>
#include <cwchar>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

void appendUtf8(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes the sequence starting at bytes[at]; returns its length, or 0 when
// it is malformed. Never looks past size.
size_t decodeUtf8(const unsigned char* bytes, size_t size, size_t at, uint32_t* codePoint) {
    const unsigned lead = bytes[at];
    size_t length;
    uint32_t value;
    uint32_t smallest;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;  // a continuation byte or 0xF8..0xFF where a character starts
    }
    if (size - at < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned next = bytes[at + k];
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > kMaxCodePoint || isSurrogate(value)) return 0;
    *codePoint = value;
    return length;
}

std::string applyPerByte(const std::string& text, int (*convert)(int)) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string normalizeLineEndings(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back('\n');
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string stringToLower(const std::string& text) {
    return applyPerByte(text, std::tolower);
}

std::string stringToUpper(const std::string& text) {
    return applyPerByte(text, std::toupper);
}

std::string wideToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        if (c > kMaxCodePoint || isSurrogate(c)) {
            logWarn("wideToUtf8: character %zu (0x%X) is not a Unicode scalar value", i,
                    static_cast<unsigned>(c));
            return std::string();
        }
        appendUtf8(c, out);
    }
    return out;
}

std::wstring utf8ToWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        const size_t length = decodeUtf8(bytes, text.size(), at, &codePoint);
        if (length == 0) {
            logWarn("utf8ToWide: invalid UTF-8 sequence at byte %zu", at);
            return std::wstring();
        }
        out.push_back(static_cast<wchar_t>(codePoint));
        at += length;
    }
    return out;
}

std::string wideToLocal(const std::wstring& text) {
    std::mbstate_t state{};
    const wchar_t* source = text.c_str();
    const size_t length = std::wcsrtombs(nullptr, &source, 0, &state);
    if (length == static_cast<size_t>(-1)) return std::string();
    std::string out(length + 1, '\0');
    state = std::mbstate_t{};
    source = text.c_str();
    const size_t converted = std::wcsrtombs(out.data(), &source, out.size(), &state);
    if (converted == static_cast<size_t>(-1)) return std::string();
    out.resize(converted);
    return out;
}

std::wstring localToWide(const std::string& text) {
    std::mbstate_t state{};
    const char* source = text.c_str();
    const size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == static_cast<size_t>(-1)) return std::wstring();
    std::wstring out(length + 1, L'\0');
    state = std::mbstate_t{};
    source = text.c_str();
    const size_t converted = std::mbsrtowcs(out.data(), &source, out.size(), &state);
    if (converted == static_cast<size_t>(-1)) return std::wstring();
    out.resize(converted);
    return out;
}

std::string utf8ToLocal(const std::string& text) {
    return wideToLocal(utf8ToWide(text));
}

std::string localToUtf8(const std::string& text) {
    return wideToUtf8(localToWide(text));
}

std::vector<std::string> splitString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = text.find(delimiter, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

}  // namespace KYVideoEngine::Core
