#pragma once

#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// Every "\r\n", then every remaining "\r", becomes "\n".
std::string normalizeLineEndings(const std::string& text);
// Each byte through tolower / toupper of the current C locale; in the
// default locale only ASCII letters change, UTF-8 sequences pass unchanged.
std::string stringToLower(const std::string& text);
std::string stringToUpper(const std::string& text);

// UTF-8 and wide strings (one wchar_t per code point, up to U+10FFFF, no
// byte-order mark handling). Malformed input (bad or truncated sequences,
// overlong forms, surrogates, values past U+10FFFF) gives the empty result
// and a warning in the log.
std::string wideToUtf8(const std::wstring& text);
std::wstring utf8ToWide(const std::string& text);

// The multibyte encoding of the current C locale, through the C library.
// A character with no encoding there, or an invalid sequence, gives the
// empty result. Conversion stops at an embedded NUL.
std::string wideToLocal(const std::wstring& text);
std::wstring localToWide(const std::string& text);
std::string utf8ToLocal(const std::string& text);
std::string localToUtf8(const std::string& text);

// The pieces between delimiters, in order: "a,b,,c," gives a, b, "", c; an
// empty text gives none; a text without the delimiter gives itself.
std::vector<std::string> splitString(const std::string& text, char delimiter);

}  // namespace KYVideoEngine::Core
