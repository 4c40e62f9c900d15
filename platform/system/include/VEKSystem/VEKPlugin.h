/// @file
/// Plugins that the platform loads and unloads itself. A plugin loaded with
/// VEKLoadPlugin is held by the platform: its objects and the calls of its
/// registered code count on their thread's stripe and take no loader
/// reference, so they cost what the same code in the main program costs.
/// A plugin opened with a raw dlopen keeps working too: while one of its
/// objects lives, or a call of its registered code runs, it holds a loader
/// reference on it, so that its code stays mapped after the host's dlclose.
/// Modules loaded before main (the program's DT_NEEDED dependencies) never
/// leave before exit and need neither.
///
/// When a plugin closes (is unmapped), for hosts and plugin authors:
/// - Only once no object of it is alive, no call of its registered code is
///   in flight, and no thread can still be returning into its code; for a
///   plugin loaded with VEKLoadPlugin, only after its last VEKUnloadPlugin.
///   The close then runs at the next of: an object's last Release (of any
///   plugin), the end of a registered call, VEKLoadPlugin, VEKUnloadPlugin,
///   VEKCloseUnusedPlugins.
/// - An object that dies inside its last Release counts as gone once its
///   destructors have run, when the Release returns to code outside the
///   plugin (the host's). When the Release returns into the plugin (a
///   Close() method that releases its own object, a thread of the plugin
///   that releases its last object), and for an object destroyed by a plain
///   delete, it counts as gone only at that thread's next quiescent point:
///   VEKUnloadPlugin of that plugin, VEKCloseUnusedPlugins, or the thread's
///   end. Until then the plugin stays mapped.
/// - So a host that let objects die by plain delete, or whose plugins
///   release their own objects, calls VEKCloseUnusedPlugins from its main
///   loop (each worker thread that did so from its own idle point, or the
///   worker ends) to close what has become unused.
/// - A plugin that starts threads of its own: each such thread holds a
///   reference on an object of the plugin for as long as it runs the
///   plugin's code (it may give it back as its last act: its thread function
///   returning is covered, since its thread's end is a quiescent point), or
///   the plugin joins it before its last object is released. A thread that
///   runs the plugin's code holding nothing of it may find the code
///   unmapped. Code that releases the plugin's last object must not do so
///   through a platform call that returns into the plugin (SetImpl on the
///   plugin's own object, say); a plain Release or a handle's is fine.
/// - After VEKUnloadPlugin, and after the host's dlclose of a raw-opened
///   plugin, its code is reached only through its live objects: a function
///   it exports, found through another loader reference, must not be called.
/// - A host not linked to the platform (it opened it, or only its plugins,
///   with dlopen) calls VEKCloseUnusedPlugins while it still holds the
///   platform before it lets the platform go: a close made inside a Release
///   keeps the platform mapped until then.
///
/// A plugin's own message catalogs lie in the folder "msgcatalog" beside its
/// file: while the plugin is loaded, the catalog search path ends with that
/// folder (VEKMsgCatalog.h), taken from the directory that really holds the
/// module the loader opened (links resolved), never from a path given by
/// anything else.
///
/// A file the host opened with a raw dlopen before VEKLoadPlugin loads it
/// stays the host's: VEKLoadPlugin gives a handle on the same instance, and
/// VEKUnloadPlugin gives back only that handle's loader reference. The
/// instance's registrations (made as the host's dlopen ran it) stay until
/// the host's dlclose, and leave as the instance finalises.
///
/// Threading: every function may be called from several threads at once.
/// The host holds the platform while it calls them (it links it, or keeps a
/// handle on it), since a close may take away the last plugin that held it.
#ifndef VEKSYSTEM_VEKPLUGIN_H
#define VEKSYSTEM_VEKPLUGIN_H

#include <VEKSystem/VEKSystemExport.h>

/// A plugin loaded by VEKLoadPlugin, until VEKUnloadPlugin.
struct VEKPlugin;

/// Loads the module at iPath (dlopen, immediate binding, local symbols; a
/// bare name is searched for as dlopen does) and runs its initialisation,
/// which may register code. Gives a handle owned by the caller, or null when
/// the module cannot be loaded, when memory runs out for the platform's
/// record of it (the module is closed again), or iPath is null
/// (VEKPluginLoadError then tells why). Loading a module that is loaded
/// already gives another handle on the same instance; it is unloaded with the
/// last one. A module whose last handle was unloaded while its objects still
/// live is still mapped, with its registrations gone: loading it again fails
/// (the module's path, then ": the previous load is still in use by N
/// objects") until they are gone and the module has closed (see above).
VEKSYSTEM_EXPORT VEKPlugin* VEKLoadPlugin(const char* iPath) noexcept;

/// Why the last VEKLoadPlugin on this thread gave null (the loader's message,
/// or the platform's); empty after one that succeeded. Valid until the
/// thread's next VEKLoadPlugin.
VEKSYSTEM_EXPORT const char* VEKPluginLoadError() noexcept;

/// Unloads the plugin of iPlugin and frees the handle (null is ignored): its
/// registrations (catalog texts too) leave at once (after their calls in
/// flight end), needing no memory, so that a lookup answers as if they never
/// existed, and the module is closed at once when no object of it is alive
/// and no call of its code in flight (objects that died on this thread count
/// as given back here); otherwise at the close point after its last user is
/// gone (see above). Must not be called from the plugin's own code; a call
/// from inside a call of its registered code on the same thread would wait
/// for itself, and is reported through VEKFatalError with the plugin's file
/// name.
VEKSYSTEM_EXPORT void VEKUnloadPlugin(VEKPlugin* iPlugin) noexcept;

/// Closes every plugin that nothing uses any more: unloaded (or, for a
/// raw-opened one, closed by the host) with no object alive and no call in
/// flight. Objects that died on this thread count as given back first, so
/// call it from a point where this thread runs no plugin's code: the host's
/// main loop, or after its worker threads have ended or called it too.
VEKSYSTEM_EXPORT void VEKCloseUnusedPlugins() noexcept;

#endif  // VEKSYSTEM_VEKPLUGIN_H
