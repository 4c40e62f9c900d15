/// @file
/// The materials framework's names of material objects: disciplines (all
/// beginning "dsc_"), type names and a few plain names, spelled once so that
/// every piece of code uses the same text.
///
/// The constants have internal linkage and are not exported: every source that
/// includes this header holds its own copies, built during that source's
/// static initialisation (before anything the source defines after the
/// include) and destroyed when its library is unloaded. They never change in
/// between, so any thread may read them.
#ifndef VEKMATINTERFACES_VEKMATTYPENAMES_H
#define VEKMATINTERFACES_VEKMATTYPENAMES_H

#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The plain name of a material, as 8-bit text.
static const VEKString VEKMatMaterialName = "Material";

/// Material references.
///@{
static const VEKUnicodeString VEKMatRefAllDisc = "dsc_matref_ref_All";
static const VEKUnicodeString VEKMatRefMaterialDisc = "dsc_matref_ref_Material";
static const VEKUnicodeString VEKMatReferenceTypeName = "VEKMatReference";
static const VEKUnicodeString VEKMatRefCoreDisc = "dsc_matref_ref_Core";
static const VEKUnicodeString VEKMatRefCoveringDisc = "dsc_matref_ref_Covering";
///@}

/// Material connections and the applied material.
///@{
static const VEKUnicodeString VEKMatConnectionTypeName = "VEKMatConnection";
static const VEKUnicodeString VEKMatAppliedMaterialName = "Applied Material";
static const VEKUnicodeString VEKMatCnxCoreDisc = "dsc_mat_cnx_Core";
static const VEKUnicodeString VEKMatCnxCoveringDisc = "dsc_mat_cnx_Covering";
static const VEKUnicodeString VEKMatCnxCoreDesignDisc = "dsc_mat_cnx_Core_Design";
static const VEKUnicodeString VEKMatCnxCoveringDesignDisc = "dsc_mat_cnx_Covering_Design";
static const VEKUnicodeString VEKMatCnxCoreEvalDisc = "dsc_mat_cnx_Core_Eval";
static const VEKUnicodeString VEKMatCnxCoveringEvalDisc = "dsc_mat_cnx_Covering_Eval";
///@}

/// Material domains.
///@{
static const VEKUnicodeString VEKMatDomainTypeName = "MaterialDomain";
static const VEKUnicodeString VEKMatDomainInstanceTypeName = "MaterialDomainInstance";
///@}

/// Representation disciplines. Rendering, Drafting, Analysis, Composite and
/// XirOptions are the disciplines of the registry's five built-in domains.
///@{
static const VEKUnicodeString VEKMatRepRenderingDisc = "dsc_matref_rep_Rendering";
static const VEKUnicodeString VEKMatRepDraftingDisc = "dsc_matref_rep_Drafting";
static const VEKUnicodeString VEKMatRepAnalysisDisc = "dsc_matref_rep_Analysis";
static const VEKUnicodeString VEKMatRepCompositeDisc = "dsc_matref_rep_Composite";
static const VEKUnicodeString VEKMatRepSampleDisc = "dsc_matref_rep_Sample";
static const VEKUnicodeString VEKMatRepXirOptionsDisc = "dsc_matref_rep_XirOptions";
///@}

/// Material reference elements and vectors.
///@{
static const VEKUnicodeString VEKMatRefElemCnxXirBehaviorDisc = "dsc_matrefelem_cnx_XirBehavior";
static const VEKUnicodeString VEKMatRefVectorDisc = "dsc_matref_ref_Vector";
static const VEKUnicodeString VEKMatRefCoreVectorDisc = "dsc_matref_ref_CoreVector";
static const VEKUnicodeString VEKMatRefCoveringVectorDisc = "dsc_matref_ref_CoveringVector";
static const VEKUnicodeString VEKMatRefCorePortDisc = "dsc_matref_ref_CorePort";
static const VEKUnicodeString VEKMatRefCoveringPortDisc = "dsc_matref_ref_CoveringPort";
///@}

/// Decals. The covering connection of a decal is the material covering
/// connection: a distinct constant with the same text as VEKMatCnxCoveringDisc.
///@{
static const VEKUnicodeString VEKMatDecalRefDisc = "dsc_decal_ref";
static const VEKUnicodeString VEKMatDecalCnxDisc = "dsc_decal_cnx";
static const VEKUnicodeString VEKMatDecalCoveringCnxDisc = "dsc_mat_cnx_Covering";
///@}

#endif  // VEKMATINTERFACES_VEKMATTYPENAMES_H
