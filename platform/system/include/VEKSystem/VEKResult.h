/// @file
/// Result codes of the object model: a checked 32-bit signed type with the
/// success and failure predicates. Header-only; safe from any thread.
#ifndef VEKSYSTEM_VEKRESULT_H
#define VEKSYSTEM_VEKRESULT_H

// First: it stops a build with a standard older than C++17 at one sentence.
#include <VEKSystem/VEKSystemExport.h>

#include <cstdint>

/// A result code: non-negative for success, negative for failure.
using HRESULT = std::int32_t;
static_assert(sizeof(HRESULT) == 4, "HRESULT must be exactly 32 bits wide");

/// An unsigned 32-bit count (reference counts).
using ULONG = std::uint32_t;

/// Success codes: S_OK, and S_FALSE for "succeeded, the answer is no".
///@{
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
///@}
/// Failure codes: not implemented, no such interface, unspecified failure,
/// out of memory, invalid argument, unexpected state.
///@{
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
///@}

/// Every non-negative code is a success, every negative one a failure.
///@{
inline constexpr bool SUCCEEDED(HRESULT hr) noexcept { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) noexcept { return hr < 0; }
///@}

#endif  // VEKSYSTEM_VEKRESULT_H
