// Feeds the inspector's JSON writer (tools/vekmat/VEKJsonWriter) arbitrary
// bytes as keys and values and checks that what it writes is always one
// valid JSON document in UTF-8. Where the bytes given were valid UTF-8, every
// key and string value must also read back exactly as given.
//
// Single-threaded: libFuzzer calls LLVMFuzzerTestOneInput from one thread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "VEKFuzzInput.h"
#include "VEKJsonCheck.h"
#include "VEKJsonWriter.h"

namespace {

[[noreturn]] void Fail(const char* iWhat, const std::string& iDetail, const std::string& iJson) {
  std::fprintf(stderr, "JSON writer: %s (%s)\noutput: %s\n", iWhat, iDetail.c_str(), iJson.c_str());
  std::abort();
}

// Parses iJson and compares its strings with iExpected where those were
// valid UTF-8 (a writer may replace invalid bytes; it must not drop or
// change valid text).
void Check(const std::string& iJson, const std::vector<std::string>& iExpected) {
  std::vector<std::string> strings;
  std::string error;
  if (!VEKParseJson(iJson, strings, error)) Fail("output is not valid UTF-8 JSON", error, iJson);
  if (strings.size() != iExpected.size()) {
    Fail("string count", std::to_string(strings.size()) + " != " + std::to_string(iExpected.size()),
         iJson);
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (VEKIsValidUtf8(iExpected[i]) && strings[i] != iExpected[i]) {
      Fail("valid text changed", "string " + std::to_string(i), iJson);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  VEKFuzzInput input(iData, iSize);

  // A single quoted text: the whole input.
  const std::string whole(reinterpret_cast<const char*>(iData), iSize);
  Check(VEKJsonWriter::Quote(whole), {whole});

  // A report: an array of objects with fields of every kind.
  std::ostringstream out;
  VEKJsonWriter writer(out);
  std::vector<std::string> expected;
  writer.BeginArray();
  while (!input.Empty()) {
    writer.BeginObject();
    const unsigned fields = input.Byte() % 5;
    for (unsigned f = 0; f < fields; ++f) {
      // Keys are C texts: they end at the first NUL.
      const std::string key = input.Text(16).c_str();
      expected.push_back(key);
      switch (input.Byte() % 3) {
        case 0: {
          const std::string value = input.Text(64);
          writer.Field(key.c_str(), value);
          expected.push_back(value);
          break;
        }
        case 1:
          writer.Field(key.c_str(), static_cast<long long>(input.Int()) * input.Int());
          break;
        default:
          writer.Field(key.c_str(), input.Byte() % 2 == 1);
          break;
      }
    }
    writer.EndObject();
  }
  writer.EndArray();
  Check(out.str(), expected);
  return 0;
}
