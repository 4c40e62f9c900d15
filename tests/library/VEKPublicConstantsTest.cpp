// Every public constant and enumerator value, against the value users
// compiled in: a change of one is an incompatible change that the ABI check
// cannot see (the values live in the users' code, not in the libraries).
// Changing a value here is changing the contract: bump the version with it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialAppliedBridge.h>
#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainContent.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKIMaterialDomainPrivate.h>
#include <VEKMatFramework/VEKIMaterialDomainRelay.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKIOmbLifeCycleOwnerNLSInfo.h>
#include <VEKMatFramework/VEKIPLMComponent.h>
#include <VEKMatFramework/VEKIPLMNavEntity.h>
#include <VEKMatFramework/VEKIPLMNavOccurrence.h>
#include <VEKMatFramework/VEKIPLMNavReference.h>
#include <VEKMatFramework/VEKIPLMNavRepOccurrence.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKISpecObject.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatAppliedType.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatFramework/VEKMatFrameworkVersion.h>
#include <VEKMatInterfaces/VEKMatInterfacesVersion.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>
#include <VEKSystem/IUnknown.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKResult.h>
#include <VEKSystem/VEKSystemVersion.h>

namespace {

// One numeric check: the constant as the headers give it and the literal it must equal, with the
// name carried along so a failure can say which row broke. Both numbers are long long, so signed
// 32-bit codes and enumerators fit the same table without losing their sign. A constant is covered
// once it has a row; adding one to a header does not extend these tables by itself.
struct NumberRow {
  const char* name;
  long long value;
  long long expected;
};

// Checks two things about the result codes: their numeric values, and that SUCCEEDED and FAILED
// sort them by sign. S_FALSE matters most here, since it is nonzero yet still counts as success.
TEST(VEKPublicConstants, ResultCodes) {
  // The failure codes are written in their usual hexadecimal form and then cast to a signed 32-bit
  // integer, because HRESULT values with the top bit set are negative. 0x80004001u becomes
  // -2147467263; without the cast the expected value would be widened to 2147500033 and would not
  // equal E_NOTIMPL.
  const NumberRow rows[] = {
      {"S_OK", S_OK, 0},
      {"S_FALSE", S_FALSE, 1},
      {"E_NOTIMPL", E_NOTIMPL, static_cast<std::int32_t>(0x80004001u)},
      {"E_NOINTERFACE", E_NOINTERFACE, static_cast<std::int32_t>(0x80004002u)},
      {"E_FAIL", E_FAIL, static_cast<std::int32_t>(0x80004005u)},
      {"E_OUTOFMEMORY", E_OUTOFMEMORY, static_cast<std::int32_t>(0x8007000Eu)},
      {"E_INVALIDARG", E_INVALIDARG, static_cast<std::int32_t>(0x80070057u)},
      {"E_UNEXPECTED", E_UNEXPECTED, static_cast<std::int32_t>(0x8000FFFFu)},
  };
  for (const NumberRow& row : rows) {
    // The trace lasts until the end of this pass through the loop and adds the row's name to a
    // failure message. The expectations share the same source lines for every row, so the line
    // number alone would not tell which constant changed.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.value, row.expected);
    // The right side comes from the table's literal rather than from the constant, so the macro is
    // judged against the contract. For S_FALSE the expected 1 is not below zero, so SUCCEEDED must
    // be true. Casting back to HRESULT loses nothing, as the codes fit in 32 bits.
    EXPECT_EQ(SUCCEEDED(static_cast<HRESULT>(row.value)), row.expected >= 0);
    // FAILED is tested apart from SUCCEEDED because callers use either macro, and the two must
    // stay exact opposites. For E_FAIL the expected value is -2147467259, so FAILED must be true.
    EXPECT_EQ(FAILED(static_cast<HRESULT>(row.value)), row.expected < 0);
  }
  // Stops the build rather than failing at run time. The width needs pinning because long, a
  // common base for HRESULT, has 64 bits on some platforms; there 0x80004005 could be held as a
  // positive number and the sign test would break.
  static_assert(sizeof(HRESULT) == 4, "HRESULT is 32 bits");
}

// Pins enumerators by number because callers have the number compiled in, not the name. Inserting
// a new enumerator before an existing one can shift those after it: if VEKMatAppliedOnGeometry
// moved from 2 to 3, old callers passing 2 would mean something else. The rows rely on implicit
// conversion to an integer, so turning these into scoped enumerations would stop this table from
// compiling.
TEST(VEKPublicConstants, Enumerators) {
  const NumberRow rows[] = {
      {"VEKMatAppliedNone", VEKMatAppliedNone, 0},
      {"VEKMatAppliedOnProduct", VEKMatAppliedOnProduct, 1},
      {"VEKMatAppliedOnGeometry", VEKMatAppliedOnGeometry, 2},
      {"VEKMatAppliedAsSticker", VEKMatAppliedAsSticker, 3},
      {"VEKMatAppliedOnOccurrence", VEKMatAppliedOnOccurrence, 4},
      {"VEKClassKindInterface", VEKClassKindInterface, 0},
      {"VEKClassKindImplementation", VEKClassKindImplementation, 1},
      {"VEKClassKindDataExtension", VEKClassKindDataExtension, 2},
  };
  for (const NumberRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.value, row.expected);
  }
  // The size is pinned along with the values, since an enumeration's width affects the layout of
  // structures that hold it and the way it is passed in calls. A different underlying type could
  // leave the rows above passing and still break compiled code.
  static_assert(sizeof(VEKMatAppliedType) == 4, "VEKMatAppliedType is 32 bits");
  // Compares with the size of int rather than a fixed number, so it follows the platform's int. It
  // checks the width, not whether the underlying type is signed.
  static_assert(sizeof(VEKClassKind) == sizeof(int), "VEKClassKind is an int");
}

// One text check. The row holds plain pointers and owns nothing, so the characters behind them
// must stay alive until ExpectTexts has run. Take the pointer from a literal or a lasting object;
// one obtained from a temporary string would dangle once the table's declaration is complete.
struct TextRow {
  const char* name;
  const char* value;
  const char* expected;
};

// Shared loop of the two text tests. The count is passed separately because the array decays to a
// pointer on the way in. Expectations are non-fatal, so one run reports all the differing rows
// instead of stopping at the first.
void ExpectTexts(const TextRow* iRows, std::size_t iCount) {
  for (std::size_t i = 0; i < iCount; ++i) {
    SCOPED_TRACE(iRows[i].name);
    // Compares characters, where EXPECT_EQ on two char pointers would compare addresses. A null
    // value does not match an expected text and is reported as a failure rather than read.
    EXPECT_STREQ(iRows[i].value, iRows[i].expected);
  }
}

// In these rows the expected text is the constant's own name without the leading k: kVEKMRCFactory
// must hold "VEKMRCFactory". A new row should still spell its text out, because deriving it from
// the constant would let both change together unnoticed.
TEST(VEKPublicConstants, ComponentNames) {
  const TextRow rows[] = {
      {"kVEKMatVisuServices", kVEKMatVisuServices, "VEKMatVisuServices"},
      {"kVEKMatDomainServices", kVEKMatDomainServices, "VEKMatDomainServices"},
      {"kVEKMatVisuRefreshManager", kVEKMatVisuRefreshManager, "VEKMatVisuRefreshManager"},
      {"kVEKMatNavigationBridge", kVEKMatNavigationBridge, "VEKMatNavigationBridge"},
      {"kVEKMatVisuManager", kVEKMatVisuManager, "VEKMatVisuManager"},
      {"kVEKMRCFactory", kVEKMRCFactory, "VEKMRCFactory"},
      {"kVEKMRCImportFactory", kVEKMRCImportFactory, "VEKMRCImportFactory"},
      {"kVEKMatFBDIFactory", kVEKMatFBDIFactory, "VEKMatFBDIFactory"},
      {"kVEKMatMRUManager", kVEKMatMRUManager, "VEKMatMRUManager"},
      {"kVEKDecalReferenceFactory", kVEKDecalReferenceFactory, "VEKDecalReferenceFactory"},
      {"kVEKMatCnxUndoRedoServices", kVEKMatCnxUndoRedoServices, "VEKMatCnxUndoRedoServices"},
      {"kVEKMatDecalCnxUndoRedoServices", kVEKMatDecalCnxUndoRedoServices,
       "VEKMatDecalCnxUndoRedoServices"},
      {"kVEKMatPaletteServices", kVEKMatPaletteServices, "VEKMatPaletteServices"},
  };
  // The division works here because rows is still an array in this scope: thirteen rows give a
  // total size of thirteen times one row. New rows are counted without touching this line.
  ExpectTexts(rows, sizeof rows / sizeof rows[0]);
}

// Unlike the component names, these texts cannot be worked out from the identifiers.
// VEKMatAppliedMaterialName contains a space, VEKMatDomainTypeName is "MaterialDomain" without the
// prefix, and VEKMatCnxCoveringDisc and VEKMatDecalCoveringCnxDisc both expect
// "dsc_mat_cnx_Covering". That repeated text is part of the table, so do not treat it as a copying
// slip.
TEST(VEKPublicConstants, TypeNames) {
  const TextRow rows[] = {
      {"VEKMatMaterialName", VEKMatMaterialName.CastToCharPtr(), "Material"},
      {"VEKMatRefAllDisc", VEKMatRefAllDisc.ConvertToChar(), "dsc_matref_ref_All"},
      {"VEKMatRefMaterialDisc", VEKMatRefMaterialDisc.ConvertToChar(), "dsc_matref_ref_Material"},
      {"VEKMatReferenceTypeName", VEKMatReferenceTypeName.ConvertToChar(), "VEKMatReference"},
      {"VEKMatRefCoreDisc", VEKMatRefCoreDisc.ConvertToChar(), "dsc_matref_ref_Core"},
      {"VEKMatRefCoveringDisc", VEKMatRefCoveringDisc.ConvertToChar(), "dsc_matref_ref_Covering"},
      {"VEKMatConnectionTypeName", VEKMatConnectionTypeName.ConvertToChar(), "VEKMatConnection"},
      {"VEKMatAppliedMaterialName", VEKMatAppliedMaterialName.ConvertToChar(), "Applied Material"},
      {"VEKMatCnxCoreDisc", VEKMatCnxCoreDisc.ConvertToChar(), "dsc_mat_cnx_Core"},
      {"VEKMatCnxCoveringDisc", VEKMatCnxCoveringDisc.ConvertToChar(), "dsc_mat_cnx_Covering"},
      {"VEKMatCnxCoreDesignDisc", VEKMatCnxCoreDesignDisc.ConvertToChar(),
       "dsc_mat_cnx_Core_Design"},
      {"VEKMatCnxCoveringDesignDisc", VEKMatCnxCoveringDesignDisc.ConvertToChar(),
       "dsc_mat_cnx_Covering_Design"},
      {"VEKMatCnxCoreEvalDisc", VEKMatCnxCoreEvalDisc.ConvertToChar(), "dsc_mat_cnx_Core_Eval"},
      {"VEKMatCnxCoveringEvalDisc", VEKMatCnxCoveringEvalDisc.ConvertToChar(),
       "dsc_mat_cnx_Covering_Eval"},
      {"VEKMatDomainTypeName", VEKMatDomainTypeName.ConvertToChar(), "MaterialDomain"},
      {"VEKMatDomainInstanceTypeName", VEKMatDomainInstanceTypeName.ConvertToChar(),
       "MaterialDomainInstance"},
      {"VEKMatRepRenderingDisc", VEKMatRepRenderingDisc.ConvertToChar(),
       "dsc_matref_rep_Rendering"},
      {"VEKMatRepDraftingDisc", VEKMatRepDraftingDisc.ConvertToChar(), "dsc_matref_rep_Drafting"},
      {"VEKMatRepAnalysisDisc", VEKMatRepAnalysisDisc.ConvertToChar(), "dsc_matref_rep_Analysis"},
      {"VEKMatRepCompositeDisc", VEKMatRepCompositeDisc.ConvertToChar(),
       "dsc_matref_rep_Composite"},
      {"VEKMatRepSampleDisc", VEKMatRepSampleDisc.ConvertToChar(), "dsc_matref_rep_Sample"},
      {"VEKMatRepXirOptionsDisc", VEKMatRepXirOptionsDisc.ConvertToChar(),
       "dsc_matref_rep_XirOptions"},
      {"VEKMatRefElemCnxXirBehaviorDisc", VEKMatRefElemCnxXirBehaviorDisc.ConvertToChar(),
       "dsc_matrefelem_cnx_XirBehavior"},
      {"VEKMatRefVectorDisc", VEKMatRefVectorDisc.ConvertToChar(), "dsc_matref_ref_Vector"},
      {"VEKMatRefCoreVectorDisc", VEKMatRefCoreVectorDisc.ConvertToChar(),
       "dsc_matref_ref_CoreVector"},
      {"VEKMatRefCoveringVectorDisc", VEKMatRefCoveringVectorDisc.ConvertToChar(),
       "dsc_matref_ref_CoveringVector"},
      {"VEKMatRefCorePortDisc", VEKMatRefCorePortDisc.ConvertToChar(), "dsc_matref_ref_CorePort"},
      {"VEKMatRefCoveringPortDisc", VEKMatRefCoveringPortDisc.ConvertToChar(),
       "dsc_matref_ref_CoveringPort"},
      {"VEKMatDecalRefDisc", VEKMatDecalRefDisc.ConvertToChar(), "dsc_decal_ref"},
      {"VEKMatDecalCnxDisc", VEKMatDecalCnxDisc.ConvertToChar(), "dsc_decal_cnx"},
      {"VEKMatDecalCoveringCnxDisc", VEKMatDecalCoveringCnxDisc.ConvertToChar(),
       "dsc_mat_cnx_Covering"},
      {"VEK_NULL_LATE_TYPE", VEK_NULL_LATE_TYPE, "VEKNull"},
  };
  ExpectTexts(rows, sizeof rows / sizeof rows[0]);
}

// An identifier in its usual text form.
std::string Text(const GUID& iId) {
  // The text form takes 36 characters, 32 hexadecimal digits and 4 hyphens, plus the closing zero,
  // so 40 bytes are enough.
  char text[40];
  // Digits are upper case and padded with zeros, matching the way the expected strings are
  // written; lower case would fail every row that contains a letter. The first three fields are
  // printed as numbers, so the result does not depend on byte order, and the last eight bytes are
  // printed in storage order. Data1 is cast because its type may be unsigned long, while the
  // format expects unsigned int.
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                static_cast<unsigned>(iId.Data1), iId.Data2, iId.Data3, iId.Data4[0], iId.Data4[1],
                iId.Data4[2], iId.Data4[3], iId.Data4[4], iId.Data4[5], iId.Data4[6], iId.Data4[7]);
  // Returning the array builds a std::string that copies the characters, so nothing refers to the
  // local buffer afterwards.
  return text;
}

// An interface is requested by its whole 128-bit identifier, so a change of one digit makes
// compiled callers ask for something the library no longer recognises. Comparing in text form
// makes a failure show both identifiers in readable form.
TEST(VEKPublicConstants, InterfaceIdentifiers) {
  struct Row {
    const char* name;
    // Points at the identifier itself, so it has to be a real object with an address. The loop
    // dereferences it without a check, so a row must not hold null.
    const IID* value;
    const char* expected;
  };
  // The rows starting 56454B01 follow a pattern: the second group is a running number and the last
  // group is that number plus 0x100, as in 0014 with 114. Numbers 0001 to 0020 in hexadecimal are
  // all taken. The two rows starting 56454B00 repeat the number without the offset.
  const Row rows[] = {
      {"IID_VEKIDecalReferenceFactory", &IID_VEKIDecalReferenceFactory,
       "56454B01-0014-4000-8000-000000000114"},
      {"IID_VEKILqeObject", &IID_VEKILqeObject, "56454B01-001A-4000-8000-00000000011A"},
      {"IID_VEKIMatCnxUndoRedoServices", &IID_VEKIMatCnxUndoRedoServices,
       "56454B01-0015-4000-8000-000000000115"},
      {"IID_VEKIMatDecalCnxUndoRedoServices", &IID_VEKIMatDecalCnxUndoRedoServices,
       "56454B01-0016-4000-8000-000000000116"},
      {"IID_VEKIMatFBDIFactory", &IID_VEKIMatFBDIFactory, "56454B01-0012-4000-8000-000000000112"},
      {"IID_VEKIMatImportFactory", &IID_VEKIMatImportFactory,
       "56454B01-0011-4000-8000-000000000111"},
      {"IID_VEKIMatMRUManager", &IID_VEKIMatMRUManager, "56454B01-0013-4000-8000-000000000113"},
      {"IID_VEKIMatNavigationBridge", &IID_VEKIMatNavigationBridge,
       "56454B01-000C-4000-8000-00000000010C"},
      {"IID_VEKIMatNewMaterialSupport", &IID_VEKIMatNewMaterialSupport,
       "56454B01-0017-4000-8000-000000000117"},
      {"IID_VEKIMatPaletteServices", &IID_VEKIMatPaletteServices,
       "56454B01-000D-4000-8000-00000000010D"},
      {"IID_VEKIMatVisuManager", &IID_VEKIMatVisuManager, "56454B01-000B-4000-8000-00000000010B"},
      {"IID_VEKIMatVisuRefreshManager", &IID_VEKIMatVisuRefreshManager,
       "56454B01-000A-4000-8000-00000000010A"},
      {"IID_VEKIMatVisuServices", &IID_VEKIMatVisuServices, "56454B01-0009-4000-8000-000000000109"},
      {"IID_VEKIMaterialAppliedBridge", &IID_VEKIMaterialAppliedBridge,
       "56454B01-0006-4000-8000-000000000106"},
      {"IID_VEKIMaterialDomain", &IID_VEKIMaterialDomain, "56454B01-0002-4000-8000-000000000102"},
      {"IID_VEKIMaterialDomainContent", &IID_VEKIMaterialDomainContent,
       "56454B01-0008-4000-8000-000000000108"},
      {"IID_VEKIMaterialDomainInfo", &IID_VEKIMaterialDomainInfo,
       "56454B01-0003-4000-8000-000000000103"},
      {"IID_VEKIMaterialDomainPrivate", &IID_VEKIMaterialDomainPrivate,
       "56454B01-0004-4000-8000-000000000104"},
      {"IID_VEKIMaterialDomainRelay", &IID_VEKIMaterialDomainRelay,
       "56454B01-0005-4000-8000-000000000105"},
      {"IID_VEKIMaterialDomainServices", &IID_VEKIMaterialDomainServices,
       "56454B01-0007-4000-8000-000000000107"},
      {"IID_VEKIMaterialProtectedFactory", &IID_VEKIMaterialProtectedFactory,
       "56454B01-000E-4000-8000-00000000010E"},
      {"IID_VEKIMaterialReferenceFactory", &IID_VEKIMaterialReferenceFactory,
       "56454B01-0010-4000-8000-000000000110"},
      {"IID_VEKIMaterialVectorFactory", &IID_VEKIMaterialVectorFactory,
       "56454B01-000F-4000-8000-00000000010F"},
      {"IID_VEKIOmbLifeCycleOwnerNLSInfo", &IID_VEKIOmbLifeCycleOwnerNLSInfo,
       "56454B01-0020-4000-8000-000000000120"},
      {"IID_VEKIPLMComponent", &IID_VEKIPLMComponent, "56454B01-0019-4000-8000-000000000119"},
      {"IID_VEKIPLMNavEntity", &IID_VEKIPLMNavEntity, "56454B01-001C-4000-8000-00000000011C"},
      {"IID_VEKIPLMNavOccurrence", &IID_VEKIPLMNavOccurrence,
       "56454B01-001E-4000-8000-00000000011E"},
      {"IID_VEKIPLMNavReference", &IID_VEKIPLMNavReference, "56454B01-001D-4000-8000-00000000011D"},
      {"IID_VEKIPLMNavRepOccurrence", &IID_VEKIPLMNavRepOccurrence,
       "56454B01-001F-4000-8000-00000000011F"},
      {"IID_VEKIPLMProducts", &IID_VEKIPLMProducts, "56454B01-0018-4000-8000-000000000118"},
      {"IID_VEKISpecObject", &IID_VEKISpecObject, "56454B01-001B-4000-8000-00000000011B"},
      {"IID_VEKIType", &IID_VEKIType, "56454B01-0001-4000-8000-000000000101"},
      {"IID_IUnknown", &IID_IUnknown, "00000000-0000-0000-C000-000000000046"},
      {"IID_VEKBaseUnknown", &IID_VEKBaseUnknown, "56454B00-0001-4000-8000-000000000001"},
      {"IID_VEKIAlias", &IID_VEKIAlias, "56454B00-0002-4000-8000-000000000002"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The left side is a std::string, so this compares characters even though the expected side is
    // a char pointer.
    EXPECT_EQ(Text(*row.value), row.expected);
  }
}

// Checks that the three forms of a version agree: separate parts, one integer and a string. No
// release number is written here, so a bump needs no edit as long as all forms move together. The
// preprocessor condition after the loop also proves that the integers work in #if, and stops the
// build if the VEKSYSTEM and VEKMATINTERFACES versions differ or the former is below 100.
TEST(VEKPublicConstants, VersionMacros) {
  const struct {
    const char* name;
    long version, major, minor, patch;
    const char* text;
  } rows[] = {
      {"VEKSYSTEM", VEKSYSTEM_VERSION, VEKSYSTEM_VERSION_MAJOR, VEKSYSTEM_VERSION_MINOR,
       VEKSYSTEM_VERSION_PATCH, VEKSYSTEM_VERSION_STRING},
      {"VEKMATFRAMEWORK", VEKMATFRAMEWORK_VERSION, VEKMATFRAMEWORK_VERSION_MAJOR,
       VEKMATFRAMEWORK_VERSION_MINOR, VEKMATFRAMEWORK_VERSION_PATCH,
       VEKMATFRAMEWORK_VERSION_STRING},
      {"VEKMATINTERFACES", VEKMATINTERFACES_VERSION, VEKMATINTERFACES_VERSION_MAJOR,
       VEKMATINTERFACES_VERSION_MINOR, VEKMATINTERFACES_VERSION_PATCH,
       VEKMATINTERFACES_VERSION_STRING},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Two decimal digits are set aside for minor and for patch, so version 1.2.3 must give 10203.
    // Integers order correctly while both stay below 100; 1.0.100 would give 10100, the same as
    // 1.1.0.
    EXPECT_EQ(row.version, row.major * 10000 + row.minor * 100 + row.patch);
    // Rebuilds the string from the numeric parts without padding, so 1.2.3 must read "1.2.3" and
    // not "1.02.03". A suffix after the patch number would fail as well.
    EXPECT_EQ(std::to_string(row.major) + '.' + std::to_string(row.minor) + '.' +
                  std::to_string(row.patch),
              row.text);
  }
#if VEKSYSTEM_VERSION < 100 || VEKMATINTERFACES_VERSION != VEKSYSTEM_VERSION
#error "the integer version macros must serve #if checks"
#endif
}

}  // namespace
