#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>

#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/VEKFillDictionary.h>

#include "VEKMatCachedMetaClass.h"

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKMatBagNLSInfo, VEKIOmbLifeCycleOwnerNLSInfo)

std::atomic<VEKMatBagNLSInfo*> VEKMatBagNLSInfo::m_data{nullptr};

namespace {

// The broken invariant of GetInfo, reported with the framework's own
// assertion text, source file and line.
[[noreturn]] void ReportMissingInstance() {
  VEKFatalError("AssertionFailed:m_data", nullptr, nullptr, nullptr,
                "VEKMatInterfaces\\VEKMatIntfServices.m\\src\\VEKMatBagNLSInfo", 51);
}

}  // namespace

// What the library does for this class when it loads and unloads: the
// dictionary entry is made at load, and the instance is released before the
// entry leaves again with the library.
struct VEKMatBagNLSInfoLoad {
  VEKMatBagNLSInfoLoad()
      : _entry(VEKMatBagNLSInfo::MetaObject(), VEKIOmbLifeCycleOwnerNLSInfo::MetaObject(),
               &CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo, nullptr, 1) {}
  ~VEKMatBagNLSInfoLoad() {
    if (VEKMatBagNLSInfo* data = VEKMatBagNLSInfo::m_data.exchange(nullptr)) data->Release();
  }
  VEKMatBagNLSInfoLoad(const VEKMatBagNLSInfoLoad&) = delete;
  VEKMatBagNLSInfoLoad& operator=(const VEKMatBagNLSInfoLoad&) = delete;

 private:
  VEKFillDictionary _entry;
};

namespace {
const VEKMatBagNLSInfoLoad gLoad;
}  // namespace

VEKMatBagNLSInfo::VEKMatBagNLSInfo() = default;

VEKMatBagNLSInfo::~VEKMatBagNLSInfo() = default;

VEKIOmbLifeCycleOwnerNLSInfo& VEKMatBagNLSInfo::GetInfo() {
  VEKMatBagNLSInfo* data = m_data.load(std::memory_order_acquire);
  if (data != nullptr) return *data;
  // Only the first callers get here. The one-time initialisation makes
  // exactly one instance while the others wait; a fatal-error handler that
  // throws leaves it undone, so the next call tries again.
  static const bool made = [] {
    m_data.store(new VEKMatBagNLSInfo, std::memory_order_release);
    if (m_data.load(std::memory_order_relaxed) == nullptr) ReportMissingInstance();
    return true;
  }();
  static_cast<void>(made);
  data = m_data.load(std::memory_order_acquire);
  if (data != nullptr) return *data;
  // Null here only once the library's unload step has released the instance:
  // an exit-time handler registered before the library was loaded runs after
  // that step. Such a caller gets a fresh instance, as a first call does; no
  // unload step is left to release it.
  VEKMatBagNLSInfo* const fresh = new VEKMatBagNLSInfo;
  if (fresh == nullptr) ReportMissingInstance();
  if (m_data.compare_exchange_strong(data, fresh, std::memory_order_acq_rel,
                                     std::memory_order_acquire))
    return *fresh;
  fresh->Release();  // another late caller's instance was stored first
  return *data;
}

IUnknown* CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo(VEKBaseUnknown* iOwner,
                                                                VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKMatBagNLSInfo::MetaObject(),
                     IID_VEKIOmbLifeCycleOwnerNLSInfo, &VEKMatBagNLSInfo::CreateItself);
}
