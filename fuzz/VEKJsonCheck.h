// VEKJsonCheck: a strict reader of JSON text for the fuzz targets, written
// apart from the writer it checks. It accepts exactly RFC 8259 JSON in
// UTF-8 (no overlong forms, no surrogates in the bytes, nothing above
// U+10FFFF, \u escapes with paired surrogates) and hands back the decoded
// strings in document order, keys included.
//
// Threading: stateless functions, safe from any thread.
#ifndef FUZZ_VEKJSONCHECK_H
#define FUZZ_VEKJSONCHECK_H

#include <string>
#include <vector>

/// True when iText is well-formed UTF-8.
bool VEKIsValidUtf8(const std::string& iText);

/// True when iText is one JSON value with optional white space around it,
/// in valid UTF-8; oStrings then holds every string of it, decoded to UTF-8.
/// On false, oError says what was wrong and at which byte.
bool VEKParseJson(const std::string& iText, std::vector<std::string>& oStrings,
                  std::string& oError);

#endif  // FUZZ_VEKJSONCHECK_H
