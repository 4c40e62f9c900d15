/// @file
/// @class VEKNotification
/// VEKNotification: the base of notifications that the platform dispatches to
/// subscribers. A notification is an ordinary base object carrying an integer
/// whose meaning belongs to the sender.
#ifndef VEKSYSTEM_VEKNOTIFICATION_H
#define VEKSYSTEM_VEKNOTIFICATION_H

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKSYSTEM_EXPORT VEKNotification : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKNotification)
 public:
  /// A notification carrying iMode.
  explicit VEKNotification(int iMode = 0) noexcept;
  /// Copying copies the mode; the base object part copies as VEKBaseUnknown does.
  ///@{
  VEKNotification(const VEKNotification& iOther) noexcept;
  VEKNotification& operator=(const VEKNotification& iOther) noexcept;
  ///@}
  ~VEKNotification() override;

  /// The integer the sender gave.
  int GetMode() const noexcept { return _mode; }

 private:
  int _mode;
};

#endif  // VEKSYSTEM_VEKNOTIFICATION_H
