#include "VEKJsonWriter.h"

#include <cstdio>

void VEKJsonWriter::Separate() {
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
  for (unsigned char c : iText) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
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
  quoted += '"';
  return quoted;
}
