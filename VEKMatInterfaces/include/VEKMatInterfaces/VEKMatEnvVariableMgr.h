/// @file
/// @class VEKMatEnvVariableMgr
/// VEKMatEnvVariableMgr: the materials framework's registry of its environment
/// variables. A variable's value is read from the process environment once,
/// when the variable is first registered, and kept for the rest of the process;
/// callers may override it for the session or erase the variable. The process
/// environment is never written. Beside it stands the library's start-up
/// switch, _createCoreVector.
///
/// Running out of memory: an operation throws std::bad_alloc and the three
/// lists stay in step. A registration is made whole or not at all; one that
/// was made stays when memory runs out afterwards while the answer is copied,
/// and Initialize keeps the names it registered before the failure, so the
/// next call registers the rest in their order.
///
/// Threading: every operation may be called from any thread at the same time;
/// one process-wide lock inside the manager makes each operation atomic. The
/// environment is read while registering, so the process environment must not
/// be changed by another thread during a call.
#ifndef VEKMATINTERFACES_VEKMATENVVARIABLEMGR_H
#define VEKMATINTERFACES_VEKMATENVVARIABLEMGR_H

#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKListValVEKUnicodeString.h>
#include <VEKSystem/VEKResult.h>
#include <VEKSystem/VEKUnicodeString.h>

/// Passed as the value to VEKMatEnvVariableMgr::Set, erases the variable; it is
/// never stored as a value. Each translation unit holds its own copy, built
/// during its static initialisation.
static const VEKUnicodeString VEKMatEnvEraseVariable("EraseVariable");

/// True when "MAT_CREATE_CORE_VECTOR" was set in the environment (to any text,
/// empty and "0" included) while the library was loaded, false when it was not.
/// Written once at load and never again; the manager does not touch it.
extern VEKMATINTERFACES_EXPORT const bool _createCoreVector;

class VEKMATINTERFACES_EXPORT VEKMatEnvVariableMgr {
 public:
  /// A static class: an instance holds nothing.
  ///@{
  VEKMatEnvVariableMgr();
  virtual ~VEKMatEnvVariableMgr();
  ///@}

  /// Registers the framework's 28 known variables in their fixed order. Names
  /// already registered keep their place, so a second call changes nothing.
  static void Initialize();

  /// The session value of iName: the environment's value at registration (empty
  /// when it was not set) unless Set replaced it. An unknown name is registered
  /// first, at the end of the list.
  static VEKUnicodeString Get(const VEKUnicodeString& iName);

  /// True exactly when Get(iName) is not empty; registers iName like Get.
  static bool IsDefined(const VEKUnicodeString& iName);

  /// With iValue equal to VEKMatEnvEraseVariable: forgets iName (the names
  /// behind it move up one place) and answers S_OK, also when iName is unknown,
  /// which then stays unknown. Otherwise registers iName if it is unknown and
  /// makes iValue its session value and answers S_OK. E_FAIL, with nothing
  /// changed, would mean the name has no session value; the lists never allow
  /// it.
  static HRESULT Set(const VEKUnicodeString& iName, const VEKUnicodeString& iValue);

  /// A copy of the registered names in registration order; the caller owns it
  /// and changing it does not change the manager.
  static VEKListValVEKUnicodeString GetListOfEnvVar();

 private:
  /// Registers iName at the end of the lists, reading its environment value,
  /// unless it is registered already. Always S_OK. The caller holds the lock.
  static HRESULT Init(const VEKUnicodeString& iName);

  /// Position i of each list describes the name at position i of _variables;
  /// the three lists always have the same length.
  ///@{
  static VEKListValVEKUnicodeString _variables;
  static VEKListValVEKUnicodeString _envValue;
  static VEKListValVEKUnicodeString _sessionValue;
  ///@}
};

#endif  // VEKMATINTERFACES_VEKMATENVVARIABLEMGR_H
