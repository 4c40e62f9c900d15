// Internal: what the domain registry (VEKMDI) knows before it asks anything:
// its built-in domains, the catalog their display names come from, the
// disciplines it tries for extension rows, and the late-type suffix under
// which it asks for a domain manager. VEKMDI.cpp builds its table from these
// names, and the inspector checks plugins and catalogs against the same.
//
// Not exported: a header of constants, included by the library and the
// inspector alike. The built-in disciplines are those of
// VEKMatTypeNames.h, whose strings each translation unit holds itself: the
// tables that point at strings have internal linkage too, so that each
// unit's table points at its own.
//
// Threading: constants; safe from any thread.
#ifndef VEKMATINTERFACES_INTERNAL_VEKMDIKNOWNNAMES_H
#define VEKMATINTERFACES_INTERNAL_VEKMDIKNOWNNAMES_H

#include <VEKMatInterfaces/VEKMatTypeNames.h>

namespace VEKMDIKnownNames {

/// A domain the registry holds whatever is loaded.
struct BuiltInDomain {
  const char* type;
  const VEKUnicodeString* disc;
  const char* appFeature;
  const char* plmNewLateType;
  unsigned char isCovering;
  const char* nlsKey;  ///< in kBuiltInCatalog
  const char* navIcon;
  const char* navIcon32;
};

/// The built-in domains, in the registry's row order.
static constexpr BuiltInDomain kBuiltInDomains[] = {
    {"Rendering", &VEKMatRepRenderingDisc, "RenderingFeature", "PLMNew_MaterialRendering", 1,
     "RenderingDomain", "I_MatDomain_Nav_Rendering", "I_MatDomain_Nav_Rendering_32x32"},
    {"Drafting", &VEKMatRepDraftingDisc, "DrwFeatureMaterial", "PLMNew_MaterialDrafting", 0,
     "DraftingDomain", "I_MatDomain_Nav_Drafting", "I_MatDomain_Nav_Drafting_32x32"},
    // The analysis domain's type is "MATERIAL" and its key names the
    // linear-elastic domain: callers know it by these names.
    {"MATERIAL", &VEKMatRepAnalysisDisc, "VEKFeaIsotropicMaterial", "PLMNew_MaterialAnalysis", 0,
     "LinearElasticDomain", "I_MatDomain_Nav_LinearElastic", "I_MatDomain_Nav_LinearElastic_32x32"},
    {"Composite", &VEKMatRepCompositeDisc, "VEKCompositeMaterial", "PLMNew_MaterialComposite", 0,
     "CompositeDomain", "I_MatDomain_Nav_Composite", "I_MatDomain_Nav_Composite_32x32"},
    {"XIRAnalysis", &VEKMatRepXirOptionsDisc, "XIRMaterialDomain", "PLMNew_XIRMaterialAnalysis", 0,
     "SimulationDomain", "I_MatDomain_Nav_XIRMaterial", "I_MatDomain_Nav_XIRMaterial_32x32"},
};

/// The message catalog of the built-in domains' display names.
inline constexpr char kBuiltInCatalog[] = "VEKMDI";

/// The disciplines tried for extension rows, in this order; each one whose
/// domain manager exists adds a row. The registry asks for no other.
static constexpr const char* kExtensionCandidates[] = {
    "dsc_matref_rep_Sample",
    "dsc_matref_rep_RDM_DAV",
    "dsc_matref_rep_Zelvo",
};
/// The extension candidate whose row is a covering domain.
inline constexpr char kCoveringExtension[] = "dsc_matref_rep_Zelvo";

/// A domain manager's late type is a discipline or type followed by this.
inline constexpr char kManagerSuffix[] = "_MaterialDomainManager";

}  // namespace VEKMDIKnownNames

#endif  // VEKMATINTERFACES_INTERNAL_VEKMDIKNOWNNAMES_H
