// Internal: what every registration of code (a creation function, a component
// factory, an implementation maker) carries so that its code never runs
// unmapped. A call passes the gate: it holds the module of the code open
// (VEKBaseUnknown::ModulePin) and counts itself in flight; an object the call
// made keeps the module open until it is destroyed. Retiring the registration
// (when it leaves its table) waits until no call of it is running.
//
// Threading: calls may pass the gate from several threads while another one
// retires it. A call must not retire its own registration (it would wait for
// itself).
#ifndef VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H
#define VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H

#include <atomic>

#include <VEKSystem/VEKBaseUnknown.h>

class VEKRegistrationGate {
 public:
  // iCode is the registered code, or an address inside the module that
  // registered it.
  explicit VEKRegistrationGate(const void* iCode) noexcept;
  ~VEKRegistrationGate();
  VEKRegistrationGate(const VEKRegistrationGate&) = delete;
  VEKRegistrationGate& operator=(const VEKRegistrationGate&) = delete;

  // Refuses new calls and waits until the calls in flight have ended.
  void Retire() noexcept;

  // One call of the registered code, for the lifetime of the pass.
  class Pass {
   public:
    explicit Pass(VEKRegistrationGate& iGate) noexcept;
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // False when the code may not be called: retired, or its module gone.
    explicit operator bool() const noexcept { return _open; }
    // Makes iMade (made by the code) keep the module open until destroyed.
    void KeepModuleFor(VEKBaseUnknown* iMade) const noexcept;

   private:
    VEKRegistrationGate& _gate;
    bool _pinned = false;
    bool _open = false;
  };

 private:
  VEKBaseUnknown::ModulePin* const _module;  // null: code that never leaves
  std::atomic<int> _inFlight{0};
  std::atomic<bool> _retired{false};
};

#endif  // VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H
