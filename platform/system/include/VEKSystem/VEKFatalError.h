/// @file
/// Fatal errors: a broken invariant that the program cannot go on from. The
/// handler is replaceable; the default prints the assertion, file and line on
/// standard error and aborts. A handler may throw to unwind; if it returns,
/// VEKFatalError aborts, so it never returns to its caller. Whatever handler is
/// in force receives the report's detail texts inside its assertion text.
///
/// Some reports end the process whatever the handler does, as no exception
/// can leave the code that makes them: a report made while the dynamic
/// loader runs a module's initialisation or finalisation (a second,
/// different declaration of a class name in a plugin being loaded, say) and
/// a report made in a destructor (an object with a weak reference destroyed
/// without its last Release) terminate the process if the handler throws.
///
/// Threading: safe from any thread; the handler is swapped atomically.
#ifndef VEKSYSTEM_VEKFATALERROR_H
#define VEKSYSTEM_VEKFATALERROR_H

#include <VEKSystem/VEKSystemExport.h>

/// What a fatal error calls: the assertion text, the file and the line.
using VEKFatalErrorHandler = void (*)(const char* iAssertion, const char* iFile, int iLine);

/// Reports a failed assertion. The three texts are optional details (null
/// allowed); the handler receives "ASSERTION (TEXT1 TEXT2 TEXT3)" with the
/// given ones, or the bare assertion when none is given.
[[noreturn]] VEKSYSTEM_EXPORT void VEKFatalError(const char* iAssertion, const char* iText1,
                                                 const char* iText2, const char* iText3,
                                                 const char* iFile, int iLine);

/// Installs iHandler (null restores the default) and gives the previous one.
VEKSYSTEM_EXPORT VEKFatalErrorHandler VEKSetFatalErrorHandler(VEKFatalErrorHandler iHandler);

#endif  // VEKSYSTEM_VEKFATALERROR_H
