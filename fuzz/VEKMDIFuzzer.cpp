// Asks the domain registry (VEKMDI) about arbitrary indexes and names and
// checks what every answer must satisfy whatever the question: indexes lie
// between 0 and Size(), an index answered for a name names a row that holds
// it and no earlier row does, an invalid index gives empty answers, flags are
// 0 or 1, and no base object outlives the input.
//
// The sample extension plugin is loaded before the registry is built, so the
// table holds an extension row beside the five built-in ones.
//
// Single-threaded: libFuzzer calls LLVMFuzzerTestOneInput from one thread.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKBaseUnknown.h>

#include "VEKFuzzInput.h"

#ifndef VEK_SAMPLE_PLUGIN_PATH
#error "VEK_SAMPLE_PLUGIN_PATH must give the path of the example plugin"
#endif
#ifndef VEK_CATALOG_DIR
#error "VEK_CATALOG_DIR must give the build tree's message catalog directory"
#endif

namespace {

[[noreturn]] void Fail(const char* iWhat, long long iValue) {
  std::fprintf(stderr, "registry invariant broken: %s (%lld)\n", iWhat, iValue);
  std::abort();
}

void Require(bool iHolds, const char* iWhat, long long iValue) {
  if (!iHolds) Fail(iWhat, iValue);
}

bool Valid(const VEKMDI& iMDI, int iIndex) { return iIndex >= 1 && iIndex <= iMDI.Size(); }

// An index the input chose: mostly near the table, sometimes anything.
int PickIndex(VEKFuzzInput& ioInput, const VEKMDI& iMDI) {
  const unsigned choice = ioInput.Byte();
  if (choice % 4 == 0) return ioInput.Int();
  return static_cast<int>(choice % static_cast<unsigned>(iMDI.Size() + 4)) - 1;
}

using Lookup = int (VEKMDI::*)(const VEKUnicodeString&) const;
using Accessor = VEKUnicodeString (VEKMDI::*)(int) const;

// iLookup(iName) answers 0 or the first row whose iAccessor gives iName.
void CheckLookup(const VEKMDI& iMDI, Lookup iLookup, Accessor iAccessor,
                 const VEKUnicodeString& iName, const char* iWhat) {
  const int found = (iMDI.*iLookup)(iName);
  Require(found >= 0 && found <= iMDI.Size(), iWhat, found);
  for (int row = 1; row <= iMDI.Size(); ++row) {
    if ((iMDI.*iAccessor)(row) == iName) {
      Require(found == row, iWhat, found);
      return;
    }
  }
  Require(found == 0, iWhat, found);
}

void CheckRow(const VEKMDI& iMDI, int iIndex) {
  const bool valid = Valid(iMDI, iIndex);
  const unsigned char flags[] = {iMDI.IsKTA(iIndex), iMDI.IsCore(iIndex), iMDI.IsCovering(iIndex)};
  for (unsigned char flag : flags) Require(flag <= 1 && (valid || flag == 0), "flag", flag);
  const VEKUnicodeString texts[] = {iMDI.Type(iIndex),       iMDI.Disc(iIndex),
                                    iMDI.AppFeature(iIndex), iMDI.Nls(iIndex),
                                    iMDI.NavIcon(iIndex, 0), iMDI.NavIcon(iIndex, 1)};
  for (const VEKUnicodeString& text : texts) {
    Require(valid || text.IsEmpty(), "text of an invalid index", iIndex);
  }
  Require(valid || iMDI.PLMNewLateType(iIndex) == VEKString(), "late type of an invalid index",
          iIndex);
  if (!valid) return;
  Require(iMDI.IsCore(iIndex) == 1, "core flag", iIndex);
  CheckLookup(iMDI, &VEKMDI::Type2Index, &VEKMDI::Type, texts[0], "Type2Index of a row's type");
  CheckLookup(iMDI, &VEKMDI::Disc2Index, &VEKMDI::Disc, texts[1],
              "Disc2Index of a row's discipline");
  CheckLookup(iMDI, &VEKMDI::Nls2Index, &VEKMDI::Nls, texts[3], "Nls2Index of a row's name");
}

void CheckKnowledgeType(const VEKMDI& iMDI, int iIndex) {
  const VEKIType_var type = iMDI.LqeType(iIndex);
  Require(Valid(iMDI, iIndex) || !type, "knowledge type of an invalid index", iIndex);
  const int found = iMDI.KweType2Index(type);
  Require(found >= 0 && found <= iMDI.Size(), "KweType2Index", found);
  // A row's own type object is found at that row or an earlier one holding it.
  if (type)
    Require(found >= 1 && found <= iIndex && iMDI.LqeType(found) == type,
            "KweType2Index of a row's type", found);
}

void CheckDomainInfo(const VEKMDI& iMDI, int iIndex) {
  VEKIMaterialDomainInfo* info = iMDI.DomainInfo(iIndex);
  Require(Valid(iMDI, iIndex) || info == nullptr, "domain manager of an invalid index", iIndex);
  if (info != nullptr) info->Release();
}

void CheckElemCompare(VEKFuzzInput& ioInput) {
  VEKBaseUnknown* first = ioInput.Byte() % 4 == 0 ? nullptr : new VEKBaseUnknown;
  VEKBaseUnknown* second = ioInput.Byte() % 4 == 0 ? nullptr : new VEKBaseUnknown;
  const VEKUnicodeString firstName(ioInput.Text(24));
  const VEKUnicodeString secondName(ioInput.Text(24));
  const unsigned char byType = static_cast<unsigned char>(ioInput.Byte() % 2);
  const int forward = VEKMDI::ElemCompare(first, firstName, second, secondName, byType);
  const int backward = VEKMDI::ElemCompare(second, secondName, first, firstName, byType);
  Require(forward >= -1 && forward <= 1, "ElemCompare range", forward);
  Require(forward == -backward, "ElemCompare antisymmetry", forward);
  if (first != nullptr) first->Release();
  if (second != nullptr) second->Release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VEK_MSGCATALOG_PATH", VEK_CATALOG_DIR, 1);
  // Stays loaded for the process: the registry keeps the plugin's row.
  if (dlopen(VEK_SAMPLE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL) == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", VEK_SAMPLE_PLUGIN_PATH, dlerror());
    std::abort();
  }
  const int size = VEKMDI::GetSingle().Size();
  if (size != 6) Fail("five built-in rows and the sample row", size);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  const std::size_t liveBefore = VEKLiveObjectCount();
  const VEKMDI& mdi = VEKMDI::GetSingle();
  VEKFuzzInput input(iData, iSize);
  while (!input.Empty()) {
    switch (input.Byte() % 5) {
      case 0:
        CheckRow(mdi, PickIndex(input, mdi));
        break;
      case 1: {
        const VEKUnicodeString name(input.Text(40));
        CheckLookup(mdi, &VEKMDI::Type2Index, &VEKMDI::Type, name, "Type2Index");
        CheckLookup(mdi, &VEKMDI::Disc2Index, &VEKMDI::Disc, name, "Disc2Index");
        CheckLookup(mdi, &VEKMDI::Nls2Index, &VEKMDI::Nls, name, "Nls2Index");
        break;
      }
      case 2:
        CheckKnowledgeType(mdi, PickIndex(input, mdi));
        break;
      case 3:
        CheckDomainInfo(mdi, PickIndex(input, mdi));
        break;
      default:
        CheckElemCompare(input);
        break;
    }
  }
  Require(VEKLiveObjectCount() == liveBefore, "live objects left by the input",
          static_cast<long long>(VEKLiveObjectCount() - liveBefore));
  return 0;
}
