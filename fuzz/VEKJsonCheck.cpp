/*
 * Checks JSON by recursive descent over a single cursor. VEKParseJson builds a Parser for one
 * text, and Value looks at the next byte to choose the method that consumes that form; Object and
 * Array call back into Value. Bytes inside strings go through the same UTF-8 check that
 * VEKIsValidUtf8 applies to a whole text. Numbers and literals are checked for form only, while
 * strings are decoded and collected. The first failure ends the parse, and the cursor's position
 * then goes into the error text.
 */
#include "VEKJsonCheck.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence starting at iAt, 0 when it is not a valid one.
std::size_t Utf8SequenceLength(const std::string& iText, std::size_t iAt) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(iText[i]); };
  const unsigned char lead = byte(iAt);
  if (lead < 0x80) return 1;
  std::size_t length;
  std::uint32_t code, minimum;
  // Lead bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only encode values
  // below 0x80, so both ranges fall through to the final 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, minimum = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop: it keeps the reads of the continuation bytes inside the text.
  if (iAt + length > iText.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(iAt + i) & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (byte(iAt + i) & 0x3Fu);
  }
  // The bit pattern alone is not enough: E0 80 80 decodes to 0, below its minimum 0x800; ED A0 80
  // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Expects a code point up to 0x10FFFF that is no surrogate, and does not check; String rules both
// out first. For example, 0x20AC is written as E2 82 AC.
void AppendUtf8(std::uint32_t iCode, std::string& ioOut) {
  if (iCode < 0x80) {
    ioOut += static_cast<char>(iCode);
  } else if (iCode < 0x800) {
    ioOut += static_cast<char>(0xC0 | (iCode >> 6));
    ioOut += static_cast<char>(0x80 | (iCode & 0x3F));
  } else if (iCode < 0x10000) {
    ioOut += static_cast<char>(0xE0 | (iCode >> 12));
    ioOut += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioOut += static_cast<char>(0x80 | (iCode & 0x3F));
  } else {
    ioOut += static_cast<char>(0xF0 | (iCode >> 18));
    ioOut += static_cast<char>(0x80 | ((iCode >> 12) & 0x3F));
    ioOut += static_cast<char>(0x80 | ((iCode >> 6) & 0x3F));
    ioOut += static_cast<char>(0x80 | (iCode & 0x3F));
  }
}

// Good for one parse, since the cursor and the error are never reset. It keeps references, so the
// text and the list must outlive it.
class Parser {
 public:
  Parser(const std::string& iText, std::vector<std::string>& oStrings)
      : _text(iText), _strings(oStrings) {}

  bool Document(std::string& oError) {
    SkipSpace();
    // The comma operator skips trailing space before the end is tested. If Value succeeded but
    // bytes remain, _error is still empty, hence the "trailing text" fallback: "1 2" reports byte
    // 2.
    bool ok = Value(0) && (SkipSpace(), _at == _text.size());
    if (!ok)
      oError = (_error.empty() ? std::string("trailing text") : _error) + " at byte " +
               std::to_string(_at);
    return ok;
  }

 private:
  // Keeps the first message, so a caller that fails in turn cannot hide the more precise cause.
  bool Fail(const char* iWhat) {
    if (_error.empty()) _error = iWhat;
    return false;
  }

  bool AtEnd() const { return _at >= _text.size(); }
  // The '\0' at the end matches no token, so most callers need no separate end test. A real NUL
  // byte looks the same, which is why String asks AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : _text[_at]; }

  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++_at;
  }

  // Does not look past the word: in "truex" the literal succeeds and the caller rejects the 'x'.
  bool Literal(const char* iWord) {
    for (const char* c = iWord; *c != '\0'; ++c, ++_at) {
      if (Peek() != *c) return Fail("bad literal");
    }
    return true;
  }

  bool Value(int iDepth) {
    // Bounds the recursion, and so the stack. The outermost value has depth 0, so 65 nested arrays
    // pass and the 66th fails.
    if (iDepth > 64) return Fail("nesting too deep");
    switch (Peek()) {
      case '{':
        return Object(iDepth);
      case '[':
        return Array(iDepth);
      case '"':
        return String();
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        return Number();
    }
  }

  bool Object(int iDepth) {
    ++_at;
    SkipSpace();
    if (Peek() == '}') return ++_at, true;
    for (;;) {
      SkipSpace();
      // When String fails, its own message stands, because Fail does not overwrite it.
      if (Peek() != '"' || !String()) return Fail("object key");
      SkipSpace();
      if (Peek() != ':') return Fail("missing ':'");
      ++_at;
      SkipSpace();
      if (!Value(iDepth + 1)) return false;
      SkipSpace();
      if (Peek() == '}') return ++_at, true;
      if (Peek() != ',') return Fail("missing ',' or '}'");
      ++_at;
    }
  }

  bool Array(int iDepth) {
    ++_at;
    SkipSpace();
    if (Peek() == ']') return ++_at, true;
    for (;;) {
      SkipSpace();
      // The closing bracket is not accepted after a comma: in "[1,]" Value meets ']' and Number
      // fails with "bad value".
      if (!Value(iDepth + 1)) return false;
      SkipSpace();
      if (Peek() == ']') return ++_at, true;
      if (Peek() != ',') return Fail("missing ',' or ']'");
      ++_at;
    }
  }

  bool Digits() {
    const std::size_t start = _at;
    while (Peek() >= '0' && Peek() <= '9') ++_at;
    return _at > start;
  }

  bool Number() {
    if (Peek() == '-') ++_at;
    // A leading zero stands alone: "01" ends after the 0, and the caller rejects the 1.
    if (Peek() == '0') {
      ++_at;
    } else if (!Digits()) {
      return Fail("bad value");
    }
    if (Peek() == '.') {
      ++_at;
      if (!Digits()) return Fail("bad fraction");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++_at;
      if (Peek() == '+' || Peek() == '-') ++_at;
      if (!Digits()) return Fail("bad exponent");
    }
    return true;
  }

  bool Hex4(std::uint32_t& oValue) {
    oValue = 0;
    for (int i = 0; i < 4; ++i, ++_at) {
      const char c = Peek();
      oValue <<= 4;
      if (c >= '0' && c <= '9') {
        oValue |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        oValue |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        oValue |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
    }
    return true;
  }

  bool String() {
    ++_at;
    std::string decoded;
    for (;;) {
      if (AtEnd()) return Fail("unterminated string");
      // Unsigned, so that bytes from 0x80 up do not compare as negative and get taken for control
      // characters.
      const unsigned char c = static_cast<unsigned char>(Peek());
      if (c == '"') break;
      if (c < 0x20) return Fail("raw control character in string");
      if (c == '\\') {
        ++_at;
        const char e = Peek();
        ++_at;
        switch (e) {
          case '"':
            decoded += '"';
            break;
          case '\\':
            decoded += '\\';
            break;
          case '/':
            decoded += '/';
            break;
          case 'b':
            decoded += '\b';
            break;
          case 'f':
            decoded += '\f';
            break;
          case 'n':
            decoded += '\n';
            break;
          case 'r':
            decoded += '\r';
            break;
          case 't':
            decoded += '\t';
            break;
          case 'u': {
            std::uint32_t code;
            if (!Hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return Fail("lone low surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
              std::uint32_t low;
              if (Peek() != '\\') return Fail("lone high surrogate");
              ++_at;
              if (Peek() != 'u') return Fail("lone high surrogate");
              ++_at;
              if (!Hex4(low)) return false;
              if (low < 0xDC00 || low > 0xDFFF) return Fail("lone high surrogate");
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(code, decoded);
            break;
          }
          default:
            return Fail("bad escape");
        }
        continue;
      }
      const std::size_t length = Utf8SequenceLength(_text, _at);
      if (length == 0) return Fail("invalid UTF-8");
      decoded.append(_text, _at, length);
      _at += length;
    }
    ++_at;
    // Added only once the closing quote is read, so an unfinished string never reaches the list.
    _strings.push_back(decoded);
    return true;
  }

  const std::string& _text;
  std::vector<std::string>& _strings;
  std::size_t _at = 0;
  std::string _error;
};

}  // namespace

// An empty text is valid. The loop moves on by whole sequences, so each check starts on a lead
// byte.
bool VEKIsValidUtf8(const std::string& iText) {
  for (std::size_t at = 0; at < iText.size();) {
    const std::size_t length = Utf8SequenceLength(iText, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool VEKParseJson(const std::string& iText, std::vector<std::string>& oStrings,
                  std::string& oError) {
  // Drops the results of an earlier call. After a failure the list still holds the strings
  // completed before the error.
  oStrings.clear();
  // Bytes outside strings must be valid UTF-8 too; the parser only lets
  // ASCII through there, so checking strings covers the whole text.
  return Parser(iText, oStrings).Document(oError);
}
