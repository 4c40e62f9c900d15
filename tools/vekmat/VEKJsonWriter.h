// A minimal JSON writer for the inspector's reports: arrays of flat objects
// whose values are strings, integers or booleans.
#ifndef TOOLS_VEKMAT_VEKJSONWRITER_H
#define TOOLS_VEKMAT_VEKJSONWRITER_H

#include <ostream>
#include <string>

class VEKJsonWriter {
 public:
  explicit VEKJsonWriter(std::ostream& oOut) : _out(oOut) {}

  void BeginArray();
  void EndArray();
  void BeginObject();
  void EndObject();
  void Field(const char* iKey, const std::string& iValue);
  void Field(const char* iKey, long long iValue);
  void Field(const char* iKey, bool iValue);

  // iText as a JSON string literal, quotes included.
  static std::string Quote(const std::string& iText);

 private:
  void Separate();

  std::ostream& _out;
  bool _first = true;
};

#endif  // TOOLS_VEKMAT_VEKJSONWRITER_H
