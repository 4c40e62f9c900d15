/// @file
/// @class VEKFrmWindow
/// VEKFrmWindow: a window of the application frame, as the material services
/// see it: an ordinary base object with a title, known to the platform as the
/// class "VEKFrmWindow". The title is set once at construction; a window may be
/// shared between threads.
#ifndef VEKMATFRAMEWORK_VEKFRMWINDOW_H
#define VEKMATFRAMEWORK_VEKFRMWINDOW_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKMATFRAMEWORK_EXPORT VEKFrmWindow : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKFrmWindow)
 public:
  /// Born with one reference, owned by whoever made it.
  ///@{
  explicit VEKFrmWindow(const VEKUnicodeString& iTitle = VEKUnicodeString());
  ~VEKFrmWindow() override;
  VEKFrmWindow(const VEKFrmWindow&) = delete;
  VEKFrmWindow& operator=(const VEKFrmWindow&) = delete;
  ///@}

  /// The title given at construction (empty by default).
  const VEKUnicodeString& GetTitle() const noexcept { return _title; }

 private:
  const VEKUnicodeString _title;
};

/// A handle on a VEKFrmWindow (see VEKTypedVar).
using VEKFrmWindow_var = VEKTypedVar<VEKFrmWindow>;

#endif  // VEKMATFRAMEWORK_VEKFRMWINDOW_H
