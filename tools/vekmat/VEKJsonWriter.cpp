/*
 * Streams JSON as the calls arrive, keeping a nesting depth and two flags instead of a stack of
 * open containers. Values, keys and opening brackets go through Separate, which decides on the
 * comma, and closing brackets through Close. The caller must pair the calls and give each member
 * its Key first.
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
  // Key has already written the comma due before its member, so the value after the colon takes
  // none.
  if (_afterKey) {
    _afterKey = false;
  } else if (!_first) {
    _out << ',';
  }
  _first = false;
}

void VEKJsonWriter::Close(char iBracket) {
  _out << iBracket;
  // The closed container is itself an item of the one around it, so the next sibling needs a
  // comma. This is why one flag serves every depth.
  _first = false;
  // The first test keeps the unsigned depth from wrapping below zero.
  if (_depth > 0 && --_depth == 0) {
    // The outermost value is done: a next one stands on a line of its own.
    _out << '\n';
    _first = true;
  }
}

void VEKJsonWriter::BeginArray() {
  Separate();
  _out << '[';
  ++_depth;
  _first = true;
}

void VEKJsonWriter::EndArray() { Close(']'); }

void VEKJsonWriter::BeginObject() {
  Separate();
  _out << '{';
  ++_depth;
  _first = true;
}

void VEKJsonWriter::EndObject() { Close('}'); }

void VEKJsonWriter::Key(const char* iKey) {
  Separate();
  _out << Quote(iKey) << ':';
  _afterKey = true;
}

void VEKJsonWriter::Value(const std::string& iValue) {
  Separate();
  _out << Quote(iValue);
}

void VEKJsonWriter::Value(long long iValue) {
  Separate();
  _out << iValue;
}

void VEKJsonWriter::Value(bool iValue) {
  Separate();
  _out << (iValue ? "true" : "false");
}

std::string VEKJsonWriter::Quote(const std::string& iText) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < iText.size();) {
    bool wellFormed = true;
    // The length covers an ill-formed sequence too, so one replacement stands for all its bytes
    // and the loop resumes after them.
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
