/*
 * Throws VEKNullVarError when a null handle is used, so callers never get control back.
 */
#include <VEKSystem/VEKBaseUnknown_var.h>

#include <VEKSystem/VEKError.h>

void ThrowErrorNullVar() { throw VEKNullVarError("use of a null handle"); }
