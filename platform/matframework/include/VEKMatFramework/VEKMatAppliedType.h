/// @file
/// VEKMatAppliedType: how a material is applied to its support. The value
/// travels in notifications and layer computations as a 32-bit integer; the
/// framework gives meaning only to the enumerators below, and 0 always means
/// that no kind of application is known. Header-only; safe from any thread.
#ifndef VEKMATFRAMEWORK_VEKMATAPPLIEDTYPE_H
#define VEKMATFRAMEWORK_VEKMATAPPLIEDTYPE_H

// First: it stops a build with a standard older than C++17 at one sentence.
#include <VEKMatFramework/VEKMatFrameworkExport.h>

#include <cstdint>

/// How a material is applied (see the file's description).
enum VEKMatAppliedType : std::int32_t {
  /// No kind of application is known.
  VEKMatAppliedNone = 0,
  /// Applied to a part or product as a whole.
  VEKMatAppliedOnProduct = 1,
  /// Applied to a body or a face of a part.
  VEKMatAppliedOnGeometry = 2,
  /// Applied as a sticker (decal) projected on the support.
  VEKMatAppliedAsSticker = 3,
  /// Applied to an occurrence in an assembly, overriding its reference.
  VEKMatAppliedOnOccurrence = 4,
};

static_assert(sizeof(VEKMatAppliedType) == 4, "VEKMatAppliedType is held as a 32-bit integer");

#endif  // VEKMATFRAMEWORK_VEKMATAPPLIEDTYPE_H
