/*
 * Writes JSON piece by piece to a stream, with commas placed by one flag, _first, which the Begin
 * and End calls set and Separate reads. Keys and string values go through Quote, which escapes
 * them and counts its replacements for the whole process. The caller must nest the calls
 * correctly, since nothing here checks it.
 */
#include "VEKJsonWriter.h"

#include <atomic>
#include <cstdio>

#include "VEKUtf8.h"

namespace {

std::atomic<std::size_t> gReplacedSequences{0};

const char kReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

void VEKJsonWriter::Separate() {
  // In {"a":1,"b":2} the first Field finds _first true and writes no comma; the second finds it
  // false and writes one.
  if (!_first) _out << ',';
  _first = false;
}

void VEKJsonWriter::BeginArray() {
  _out << '[';
  _first = true;
}

void VEKJsonWriter::EndArray() {
  _out << "]\n";
  _first = false;
}

void VEKJsonWriter::BeginObject() {
  Separate();
  _out << '{';
  _first = true;
}

void VEKJsonWriter::EndObject() {
  _out << '}';
  // The closed object is itself an element of the array, so the next one needs a comma.
  _first = false;
}

void VEKJsonWriter::Field(const char* iKey, const std::string& iValue) {
  Separate();
  _out << Quote(iKey) << ':' << Quote(iValue);
}

void VEKJsonWriter::Field(const char* iKey, long long iValue) {
  Separate();
  _out << Quote(iKey) << ':' << iValue;
}

void VEKJsonWriter::Field(const char* iKey, bool iValue) {
  Separate();
  _out << Quote(iKey) << ':' << (iValue ? "true" : "false");
}

std::string VEKJsonWriter::Quote(const std::string& iText) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < iText.size();) {
    bool wellFormed = true;
    const std::size_t length = VEKUtf8::SequenceAt(iText, i, wellFormed);
    const unsigned char c = static_cast<unsigned char>(iText[i]);
    if (!wellFormed) {
      quoted += kReplacementCharacter;
      gReplacedSequences.fetch_add(1, std::memory_order_relaxed);
    } else if (length > 1) {
      quoted.append(iText, i, length);
    } else {
      switch (c) {
        case '"':
          quoted += "\\\"";
          break;
        case '\\':
          quoted += "\\\\";
          break;
        case '\n':
          quoted += "\\n";
          break;
        case '\r':
          quoted += "\\r";
          break;
        case '\t':
          quoted += "\\t";
          break;
        default:
          if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
          } else {
            quoted += static_cast<char>(c);
          }
      }
    }
    i += length;
  }
  quoted += '"';
  return quoted;
}

std::size_t VEKJsonWriter::ReplacedSequences() {
  return gReplacedSequences.load(std::memory_order_relaxed);
}
