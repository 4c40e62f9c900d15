/// @file
/// @class VEKError
/// Exceptions the platform throws: the use of a null handle and an index
/// outside a list. Header-only; safe from any thread.
#ifndef VEKSYSTEM_VEKERROR_H
#define VEKSYSTEM_VEKERROR_H

#include <stdexcept>

#include <VEKSystem/VEKSystemExport.h>

class VEKSYSTEM_EXPORT VEKError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Thrown by ThrowErrorNullVar when a null handle is used.
class VEKSYSTEM_EXPORT VEKNullVarError : public VEKError {
 public:
  using VEKError::VEKError;
};

/// Thrown by the platform lists for a position outside 1..Size().
class VEKSYSTEM_EXPORT VEKIndexError : public VEKError {
 public:
  using VEKError::VEKError;
};

#endif  // VEKSYSTEM_VEKERROR_H
