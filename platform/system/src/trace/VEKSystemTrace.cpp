/*
 * Composes the trace lines about components, late types and catalogs and hands them to
 * VEKDebugTrace::Write. The component lines look into the registration listings at the time of the
 * trace to explain a failure and suggest similar names. The writers are noexcept and catch
 * std::bad_alloc themselves, because their text is built before Write's own handler applies; a
 * line that finds no memory is dropped.
 */
#include "trace/VEKSystemTrace.h"

#include <cstdio>
#include <new>

#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKRegistrationListing.h>

namespace {

// The interface's name from its meta-class, or its identifier.
std::string InterfaceName(const IID& iIID) {
  // A linear search through a fresh copy of the meta-class list, which is acceptable because it
  // runs only when a trace line is made.
  for (const VEKMetaClass* meta : VEKListMetaClasses())
    if (meta != nullptr && meta->ClassId() == iIID) return meta->ClassName();
  // The longest text is 38 characters, 32 digits with four dashes and two braces, plus the
  // terminating null.
  char text[40];
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                static_cast<unsigned>(iIID.Data1), iIID.Data2, iIID.Data3, iIID.Data4[0],
                iIID.Data4[1], iIID.Data4[2], iIID.Data4[3], iIID.Data4[4], iIID.Data4[5],
                iIID.Data4[6], iIID.Data4[7]);
  return text;
}

std::string ResultText(HRESULT iResult) {
  char text[16];
  // The cast makes a failure code, negative as an HRESULT, print as eight digits: E_NOINTERFACE
  // gives 0x80004002.
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(iResult));
  return text;
}

}  // namespace

void VEKSystemTrace::WriteComponentNotMade(const char* iName, const IID& iIID,
                                           HRESULT iResult) noexcept {
  try {
    std::vector<std::string> registered;
    bool known = false;
    for (const VEKComponentFactoryListing& factory : VEKListComponentFactories()) {
      // The loop goes on after a match, as the full list of names is collected in the same pass.
      // Factories that are not in force count as known too.
      known = known || factory.name == iName;
      registered.push_back(factory.name);
    }
    std::string text = std::string("component \"") + iName + "\" asked for " + InterfaceName(iIID) +
                       ": not made (" + ResultText(iResult) + "): ";
    // The cause is worked out from the listing and the result code. The name is tested first: for
    // an unregistered name the code says less than the nearest names do. The last branch takes
    // whatever remains, so it names two possible causes.
    if (!known)
      text += "no factory registered under that name; nearest registered: " +
              VEKDebugTrace::Nearest(iName, std::move(registered));
    else if (iResult == E_NOINTERFACE)
      text += "the component its factory made does not implement " + InterfaceName(iIID);
    else if (iResult == E_OUTOFMEMORY)
      text += "out of memory";
    else
      text += "its factory gave no object, or cannot be called now (its module is unloading)";
    VEKDebugTrace::Write(VEKDebugTrace::kComponents, text);
  } catch (const std::bad_alloc&) {
  }
}

void VEKSystemTrace::WriteLateTypeWithout(const char* iLateType, const IID& iIID) noexcept {
  try {
    std::vector<std::string> implementing;
    // Only late types that implement iIID are offered, so each suggestion is one that has the
    // interface. If there are none, Nearest answers "none".
    for (const VEKImplementationListing& entry : VEKListImplementations())
      if (entry.iid == iIID) implementing.push_back(entry.lateType);
    const std::string interfaceName = InterfaceName(iIID);
    VEKDebugTrace::Write(VEKDebugTrace::kComponents,
                         std::string("late type \"") + iLateType + "\" asked for " + interfaceName +
                             ": no implementation registered; nearest late types "
                             "implementing it: " +
                             VEKDebugTrace::Nearest(iLateType, std::move(implementing)));
  } catch (const std::bad_alloc&) {
  }
}

void VEKSystemTrace::WriteCatalogRead(const std::string& iName, const std::string& iFile) noexcept {
  try {
    VEKDebugTrace::Write(VEKDebugTrace::kCatalogs,
                         "catalog \"" + iName + "\" answered by " + iFile);
  } catch (const std::bad_alloc&) {
  }
}

void VEKSystemTrace::WriteCatalogMissing(const std::string& iName,
                                         const std::vector<std::string>& iSearched) noexcept {
  try {
    std::string text =
        "catalog \"" + iName + "\" not found (its keys answer as themselves); searched:";
    // Directories are joined like a search path: two of them, /a and /b, end the line with
    // "searched: /a:/b".
    if (iSearched.empty()) text += " no directory";
    for (std::size_t i = 0; i < iSearched.size(); ++i) text += (i == 0 ? " " : ":") + iSearched[i];
    VEKDebugTrace::Write(VEKDebugTrace::kCatalogs, text);
  } catch (const std::bad_alloc&) {
  }
}
