/// @file
/// Plugins that the platform loads and unloads itself. A plugin loaded with
/// VEKLoadPlugin is held by the platform: its objects and the calls of its
/// registered code count on their thread's stripe and take no loader
/// reference, so they cost what the same code in the main program costs.
/// VEKUnloadPlugin takes its registrations (component factories,
/// implementations, dictionary entries) out at once; the module itself is
/// closed when its last object has died and its last call has returned,
/// at once when none is left.
///
/// A plugin's own message catalogs lie in the folder "msgcatalog" beside its
/// file: while the plugin is loaded, the catalog search path ends with that
/// folder (VEKMsgCatalog.h), taken from the directory that really holds the
/// module the loader opened (links resolved), never from a path given by
/// anything else.
///
/// A plugin opened with a raw dlopen keeps working too: an object of one of
/// its classes, or one that its registered code made, holds a loader
/// reference on it (taken when its first such object or call arrives), so
/// that its code stays mapped after the host's dlclose until the last of
/// them is gone. Modules loaded before main (the program's DT_NEEDED
/// dependencies) never leave before exit and need neither.
///
/// A file the host opened with a raw dlopen before VEKLoadPlugin loads it
/// stays the host's: VEKLoadPlugin gives a handle on the same instance, and
/// VEKUnloadPlugin gives back only that handle's loader reference. The
/// instance's registrations (made as the host's dlopen ran it) stay until
/// the host's dlclose, and leave as the instance finalises.
///
/// Threading: both functions may be called from several threads at once.
#ifndef VEKSYSTEM_VEKPLUGIN_H
#define VEKSYSTEM_VEKPLUGIN_H

#include <VEKSystem/VEKSystemExport.h>

/// A plugin loaded by VEKLoadPlugin, until VEKUnloadPlugin.
struct VEKPlugin;

/// Loads the module at iPath (dlopen, immediate binding, local symbols) and
/// runs its initialisation, which may register code. Gives a handle owned by
/// the caller, or null when the module cannot be loaded (dlerror() then
/// tells why), when memory runs out for the platform's record of it (the
/// module is closed again), or iPath is null. Loading a module that is loaded already
/// gives another handle on the same instance; it is unloaded with the last
/// one.
VEKSYSTEM_EXPORT VEKPlugin* VEKLoadPlugin(const char* iPath) noexcept;

/// Unloads the plugin of iPlugin and frees the handle (null is ignored): its
/// registrations (catalog texts too) leave at once (after their calls in
/// flight end), needing no memory, so that a
/// lookup answers as if they never existed, and the module is closed as soon
/// as no object of its classes and no call of its code is left. Must not be
/// called from the plugin's own code. From then on the plugin's code is
/// reached only through its live objects: a function it exports, found
/// through another loader reference, must not be called any more.
VEKSYSTEM_EXPORT void VEKUnloadPlugin(VEKPlugin* iPlugin) noexcept;

#endif  // VEKSYSTEM_VEKPLUGIN_H
