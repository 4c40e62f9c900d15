/// @file
/// @class VEKObject
/// Platform objects built from a late type name: asking one for an interface
/// reaches the implementation registered for that late type in the interface
/// dictionary. Each query makes a new implementation object.
///
/// Threading: like any base object.
#ifndef VEKSYSTEM_VEKOBJECT_H
#define VEKSYSTEM_VEKOBJECT_H

#include <string>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKMetaClass.h>

/// Base of objects that take part in the platform's event dispatch.
class VEKSYSTEM_EXPORT VEKEventSubscriber : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKEventSubscriber)
 public:
  VEKEventSubscriber() noexcept = default;
  ~VEKEventSubscriber() override;
};

/// Base of objects whose behaviour comes from implementations found by type.
class VEKSYSTEM_EXPORT VEKImplementationAdapter : public VEKEventSubscriber {
  VEK_DECLARE_CLASS_OPERATIONS(VEKImplementationAdapter)
 public:
  VEKImplementationAdapter() noexcept = default;
  ~VEKImplementationAdapter() override;
};

class VEKSYSTEM_EXPORT VEKObject : public VEKImplementationAdapter {
  VEK_DECLARE_CLASS_OPERATIONS(VEKObject)
 public:
  /// iLateType names the late type (null gives the empty one); iName is the
  /// object's own name and may be null.
  VEKObject(const char* iLateType, const char* iName);
  ~VEKObject() override;

  using VEKBaseUnknown::QueryInterface;
  /// The object's own interfaces first, then the dictionary's implementation
  /// of iIID for the late type; E_OUTOFMEMORY when making it ran out of
  /// memory, E_NOINTERFACE when there is none.
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override;

  /// The late type and the object's own name, as given at construction (null
  /// as the empty text).
  ///@{
  const char* GetLateType() const noexcept;
  const char* GetName() const noexcept { return _name.c_str(); }
  ///@}

 private:
  /// Interned by the platform, which keeps it while it is loaded: no object
  /// copies its late type's name.
  const VEKLateTypeName* _lateType;
  std::string _name;
};

#endif  // VEKSYSTEM_VEKOBJECT_H
