// Guide: look up a material domain, its display name and its icon.
#include <VEKMatInterfaces/VEKMDI.h>

#include "VEKGuideCheck.h"

int main() {
  //! [lookup]
  // The registry is built on first use: the five built-in domains, then one
  // row per extension domain manager loaded at that moment.
  const VEKMDI& registry = VEKMDI::GetSingle();

  // Rows are numbered from 1; 0 means "no such domain".
  const int rendering = registry.Type2Index("Rendering");
  if (rendering != 0) {
    VEKUnicodeString name = registry.Nls(rendering);         // "Rendering", from the catalog VEKMDI
    VEKUnicodeString icon = registry.NavIcon(rendering, 0);  // the small navigation icon
    VEKUnicodeString disc = registry.Disc(rendering);        // "dsc_matref_rep_Rendering"
    //! [lookup]
    VEKGuideCheck(name == "Rendering", "the display name comes from the installed catalog");
    VEKGuideCheck(icon == "I_MatDomain_Nav_Rendering", "the small icon of the rendering domain");
    VEKGuideCheck(registry.Disc2Index(disc) == rendering, "the discipline finds the same row");
    //! [lookup-end]
  }
  // An unknown name, an index out of range: 0, and empty strings.
  const int unknown = registry.Type2Index("NoSuchDomain");  // 0
  VEKUnicodeString nothing = registry.Nls(99);              // empty
  //! [lookup-end]
  VEKGuideCheck(rendering == 1, "rendering is the first row");
  VEKGuideCheck(unknown == 0 && nothing == "", "an unknown domain answers 0 and empty strings");
  return 0;
}
