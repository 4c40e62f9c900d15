// The applied-material notifications: what the getters answer for each state
// of a stored support or context, what the setters keep, how copies and
// assignment share nothing but what they resolve, and the class chain of the
// four classes. Weak references are base objects, so the live count of
// "VEKSysWeakRef" shows each one made and released.
#include <cstddef>
#include <functional>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKSystemFakes.h"

namespace {


// An object that stands for nothing.
template <class Base>
class NullObject : public Base {
 public:
  // Nothing else is changed, so a setter takes the object as it takes a live one, and only the
  // getter finds out: it answers E_FAIL and a null pointer.
  int IsNull() const override { return 1; }
};

// An interface object with no implementing object behind it.
template <class Base>
class Unimplemented : public Base {
 public:
  // A setter stores a weak reference to the implementing object, so with none to refer to it has
  // to answer E_FAIL and keep what it held before.
  VEKBaseUnknown* GetImpl(int) const override { return nullptr; }
};

// An implementing object that refuses every interface but IUnknown with a
// code of its own.
class RefusingOwner : public VEKBaseUnknown {
 public:
  using VEKBaseUnknown::QueryInterface;
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override {
    // IUnknown still goes to the base class, so the object can be identified as usual and only a
    // query for the slot's own interface is refused.
    if (iIID == IID_IUnknown) return VEKBaseUnknown::QueryInterface(iIID, oPPV);
    *oPPV = nullptr;
    // This code differs from the E_NOINTERFACE of an object that merely lacks the interface and
    // from the getter's own E_FAIL, so a test can tell that the getter passes on the query's
    // answer.
    return E_UNEXPECTED;
  }
};

// An implementing object whose query runs out of memory by throwing, as a
// query that builds a meta-class on its first use may.
class ThrowingOwner : public VEKBaseUnknown {
 public:
  using VEKBaseUnknown::QueryInterface;
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override {
    if (iIID == IID_IUnknown) return VEKBaseUnknown::QueryInterface(iIID, oPPV);
    // The exception leaves before the out-pointer is written. The getter has to catch it, answer
    // E_OUTOFMEMORY and null its own out-pointer.
    throw std::bad_alloc();
  }
};

// Tests compare this count with one they took earlier, not with zero, so weak references that live
// outside a test do not disturb it.
std::size_t LiveWeakRefs() { return VEKSystemTestKit::LiveObjectCount("VEKSysWeakRef"); }

// The support or the context, so that each case runs on both.
struct Slot {
  const char* name;
  // The three makers return a new object whose first reference belongs to the caller, which is why
  // their results are wrapped with VEKAdoptRef.
  std::function<VEKBaseUnknown*()> make;
  std::function<VEKBaseUnknown*()> makeNull;
  std::function<VEKBaseUnknown*()> makeUnimplemented;
  // The object must come from the same slot's makers or be null: the lambdas cast down with
  // static_cast, which checks nothing. Null stays null through the cast and so reaches the setter
  // as a null argument.
  std::function<HRESULT(VEKAppliedMatNotif&, VEKBaseUnknown*)> set;
  // The getter's answer; oFound is what it left in its out-pointer, and the
  // reference it holds, if any, is released.
  std::function<HRESULT(VEKAppliedMatNotif&, VEKBaseUnknown*& oFound)> get;
};

// The order is relied on elsewhere: index 0 is the support and index 1 the context in OtherSlot,
// in ExpectFilled and in the tests that index the table directly.
const Slot kSlots[] = {
    {"support", [] { return static_cast<VEKBaseUnknown*>(new VEKFakeMaterialSupport); },
     [] { return static_cast<VEKBaseUnknown*>(new NullObject<VEKFakeMaterialSupport>); },
     [] { return static_cast<VEKBaseUnknown*>(new Unimplemented<VEKFakeMaterialSupport>); },
     [](VEKAppliedMatNotif& ioNotif, VEKBaseUnknown* iObject) {
       return ioNotif.SetSupport(static_cast<VEKIMatNewMaterialSupport*>(iObject));
     },
     [](VEKAppliedMatNotif& ioNotif, VEKBaseUnknown*& oFound) {
       // The pointer starts non-null, at an address that is no support, so a null afterwards
       // proves that the getter wrote it. A getter that fails must null it, because whatever is
       // not null is released below.
       VEKIMatNewMaterialSupport* out = reinterpret_cast<VEKIMatNewMaterialSupport*>(&ioNotif);
       const HRESULT rc = ioNotif.GetSupport(out);
       // The address is passed out before the reference is dropped. Callers only compare it, and
       // their own handle is what keeps the object alive.
       oFound = out;
       if (out != nullptr) out->Release();
       return rc;
     }},
    {"context", [] { return static_cast<VEKBaseUnknown*>(new VEKFakeProducts); },
     [] { return static_cast<VEKBaseUnknown*>(new NullObject<VEKFakeProducts>); },
     [] { return static_cast<VEKBaseUnknown*>(new Unimplemented<VEKFakeProducts>); },
     [](VEKAppliedMatNotif& ioNotif, VEKBaseUnknown* iObject) {
       return ioNotif.SetContext(static_cast<VEKIPLMProducts*>(iObject));
     },
     [](VEKAppliedMatNotif& ioNotif, VEKBaseUnknown*& oFound) {
       VEKIPLMProducts* out = reinterpret_cast<VEKIPLMProducts*>(&ioNotif);
       const HRESULT rc = ioNotif.GetContext(out);
       oFound = out;
       if (out != nullptr) out->Release();
       return rc;
     }},
};

// The slot is recognised by its address, so iSlot must be an element of kSlots itself. A copy of
// the first element would be taken for the second, which is why the loops bind by reference.
const Slot& OtherSlot(const Slot& iSlot) { return &iSlot == &kSlots[0] ? kSlots[1] : kSlots[0]; }

// An interface object of iSlot made as an extension of iOwner: what it
// stores is iOwner, which must answer the slot's query itself.
VEKBaseUnknown_var ExtensionOf(const Slot& iSlot, VEKBaseUnknown* iOwner) {
  VEKBaseUnknown_var extension = VEKBaseUnknown_var(iSlot.make(), VEKAdoptRef);
  // Callers pass the pointer of a temporary handle that is gone at the end of their statement.
  // From then on the extension is what keeps the owner alive, so that the getter meets the owner's
  // answer and not a dead object.
  extension->SetImpl(iOwner);
  return extension;
}

TEST(VEKAppliedMatNotif, GettersAnswerForEveryStateOfTheStoredObject) {
  enum class Stored {
    kNothing,
    kLive,
    kDestroyed,
    kStandsForNothing,
    kLacking,
    kRefusing,
    kThrowing
  };
  const struct {
    const char* name;
    Stored stored;
    HRESULT expected;
  } kCases[] = {
      {"nothing stored", Stored::kNothing, E_FAIL},
      {"live object", Stored::kLive, S_OK},
      {"object destroyed", Stored::kDestroyed, E_FAIL},
      {"object answers IsNull 1", Stored::kStandsForNothing, E_FAIL},
      {"object lacks the interface", Stored::kLacking, E_NOINTERFACE},
      {"object's query refuses", Stored::kRefusing, E_UNEXPECTED},
      {"object's query throws std::bad_alloc", Stored::kThrowing, E_OUTOFMEMORY},
  };
  for (const Slot& slot : kSlots) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(slot.name) + ": " + c.name);
      VEKAppMatAddNotif notif;
      // The other place holds a live object throughout: no case touches it.
      const VEKBaseUnknown_var other = VEKBaseUnknown_var(OtherSlot(slot).make(), VEKAdoptRef);
      // The notification holds only a weak reference, so the handle above has to live until the
      // checks at the end of the loop body.
      ASSERT_EQ(OtherSlot(slot).set(notif, other.Get()), S_OK);

      VEKBaseUnknown_var stored;
      switch (c.stored) {
        case Stored::kNothing:
          break;
        case Stored::kLive:
        // Both states start with the same live object. The destroyed one loses it further down,
        // after it has been stored.
        case Stored::kDestroyed:
          stored = VEKBaseUnknown_var(slot.make(), VEKAdoptRef);
          break;
        case Stored::kStandsForNothing:
          stored = VEKBaseUnknown_var(slot.makeNull(), VEKAdoptRef);
          break;
        case Stored::kLacking:
          // A plain base object knows no slot interface, so the getter's query of it ends in
          // E_NOINTERFACE.
          stored = ExtensionOf(slot, VEKBaseUnknown_var(new VEKBaseUnknown, VEKAdoptRef).Get());
          break;
        case Stored::kRefusing:
          stored = ExtensionOf(slot, VEKBaseUnknown_var(new RefusingOwner, VEKAdoptRef).Get());
          break;
        case Stored::kThrowing:
          stored = ExtensionOf(slot, VEKBaseUnknown_var(new ThrowingOwner, VEKAdoptRef).Get());
          break;
      }
      if (stored) {
        // Storing succeeds for each of these objects, even those that stand for nothing or lack
        // the interface. The setter does not look at that; the getter does, when it resolves the
        // weak reference.
        ASSERT_EQ(slot.set(notif, stored.Get()), S_OK);
      }
      // This drops the last strong reference, so the object dies while the notification still
      // holds its weak one. It must come after the setter, which needs a live object.
      if (c.stored == Stored::kDestroyed) stored = VEKBaseUnknown_var();
      // The count is read on the implementing object, which for the three extension cases is the
      // owner and not the extension. With nothing stored or the object destroyed there is nothing
      // to count, and the comparison below is skipped.
      const ULONG countBefore = stored ? VEKRefCountOf(stored->GetImpl()) : 0;

      VEKBaseUnknown* found = nullptr;
      EXPECT_EQ(slot.get(notif, found), c.expected);
      if (c.stored == Stored::kLive) {
        EXPECT_EQ(found, stored.Get());
      } else {
        EXPECT_EQ(found, nullptr);
      }
      if (stored) {
        // The slot's getter has already released what it was handed, so an equal count means that
        // the failing paths too gave back any reference they took while resolving.
        EXPECT_EQ(VEKRefCountOf(stored->GetImpl()), countBefore) << "no reference kept";
      }

      VEKBaseUnknown* otherFound = nullptr;
      EXPECT_EQ(OtherSlot(slot).get(notif, otherFound), S_OK);
      EXPECT_EQ(otherFound, other.Get());
    }
  }
}

TEST(VEKAppliedMatNotif, GetterHandsOutOneReference) {
  for (const Slot& slot : kSlots) {
    SCOPED_TRACE(slot.name);
    VEKAppliedMatNotif notif;
    const VEKBaseUnknown_var object = VEKBaseUnknown_var(slot.make(), VEKAdoptRef);
    ASSERT_EQ(slot.set(notif, object.Get()), S_OK);
    const ULONG before = VEKRefCountOf(object.Get());
    VEKIMatNewMaterialSupport* support = nullptr;
    VEKIPLMProducts* context = nullptr;
    VEKBaseUnknown* found = nullptr;
    // The getters are called directly here, since the slot's own wrapper releases the reference
    // that this test wants to count.
    if (&slot == &kSlots[0]) {
      ASSERT_EQ(notif.GetSupport(support), S_OK);
      found = support;
    } else {
      ASSERT_EQ(notif.GetContext(context), S_OK);
      found = context;
    }
    EXPECT_EQ(found, object.Get());
    // One reference for the caller and no second one left behind from resolving the weak
    // reference; the release below gives it back.
    EXPECT_EQ(VEKRefCountOf(object.Get()), before + 1);
    found->Release();
  }
}

TEST(VEKAppliedMatNotif, SettersThatFailKeepWhatWasStored) {
  const struct {
    const char* name;
    bool null;
    bool unimplemented;
    bool outOfMemory;
    HRESULT expected;
  } kCases[] = {
      {"null argument", true, false, false, E_INVALIDARG},
      {"no implementing object", false, true, false, E_FAIL},
      {"no memory for the weak reference", false, false, true, E_OUTOFMEMORY},
  };
  for (const Slot& slot : kSlots) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(slot.name) + ": " + c.name);
      VEKAppMatChangeNotif notif;
      const VEKBaseUnknown_var first = VEKBaseUnknown_var(slot.make(), VEKAdoptRef);
      ASSERT_EQ(slot.set(notif, first.Get()), S_OK);
      // Taken after the first object is stored, so its weak reference is included and an unchanged
      // count means that it is still there.
      const std::size_t weakRefs = LiveWeakRefs();

      VEKBaseUnknown_var second;
      if (!c.null) second = VEKBaseUnknown_var(c.unimplemented ? slot.makeUnimplemented() : slot.make(), VEKAdoptRef);
      // Armed only once both objects exist, so that the allocation that fails is the setter's own
      // and not one made by the setup. The call with 0 after the setter ends the failure before
      // the checks run.
      if (c.outOfMemory) VEKSystemTestKit::FailNthAllocation(1);
      EXPECT_EQ(slot.set(notif, second.Get()), c.expected);
      VEKSystemTestKit::FailNthAllocation(0);

      // A higher count would mean a leftover from the failed call, a lower one that the first weak
      // reference was given up too early.
      EXPECT_EQ(LiveWeakRefs(), weakRefs);
      VEKBaseUnknown* found = nullptr;
      EXPECT_EQ(slot.get(notif, found), S_OK);
      EXPECT_EQ(found, first.Get());
    }
  }
}

TEST(VEKAppliedMatNotif, ReplacingReleasesTheFirstWeakReference) {
  for (const Slot& slot : kSlots) {
    SCOPED_TRACE(slot.name);
    const std::size_t weakRefs = LiveWeakRefs();
    {
      VEKAppMatRemoveNotif notif;
      const VEKBaseUnknown_var first = VEKBaseUnknown_var(slot.make(), VEKAdoptRef);
      const VEKBaseUnknown_var second = VEKBaseUnknown_var(slot.make(), VEKAdoptRef);
      ASSERT_EQ(slot.set(notif, first.Get()), S_OK);
      ASSERT_EQ(slot.set(notif, second.Get()), S_OK);
      // Two objects were stored but only one weak reference remains: the second setter call made
      // one and released the one for the first object.
      EXPECT_EQ(LiveWeakRefs(), weakRefs + 1);
      VEKBaseUnknown* found = nullptr;
      EXPECT_EQ(slot.get(notif, found), S_OK);
      EXPECT_EQ(found, second.Get());
    }
    EXPECT_EQ(LiveWeakRefs(), weakRefs) << "the notification's destructor releases it";
  }
}

TEST(VEKAppliedMatNotif, TypeIsStoredUnchanged) {
  VEKAppliedMatNotif notif;
  // Starts at a value other than the expected 0, so that the first check shows the getter writing
  // the default and not leaving the variable alone.
  VEKMatAppliedType type = VEKMatAppliedAsSticker;
  EXPECT_EQ(notif.GetType(type), S_OK);
  EXPECT_EQ(type, 0);
  // The setter checks no range: -7 comes back as -7. Ending with 0 shows that a stored type can
  // also be set back to the default.
  for (const auto value : {VEKMatAppliedOnGeometry, VEKMatAppliedType(-7), VEKMatAppliedType(0)}) {
    EXPECT_EQ(notif.SetType(value), S_OK);
    EXPECT_EQ(notif.GetType(type), S_OK);
    EXPECT_EQ(type, value);
  }
}

// Copies and assignment, for each of the four classes.
template <class Notif>
class VEKAppliedMatNotifCopy : public testing::Test {
 protected:
  // Fills iNotif with type 3, _support and _context.
  void Fill(Notif& ioNotif) {
    // A failing ASSERT leaves only this function, not the test that called it; the test then goes
    // on with a partly filled notification.
    ASSERT_EQ(ioNotif.SetType(VEKMatAppliedAsSticker), S_OK);
    ASSERT_EQ(ioNotif.SetSupport(static_cast<VEKIMatNewMaterialSupport*>(_support.Get())), S_OK);
    ASSERT_EQ(ioNotif.SetContext(static_cast<VEKIPLMProducts*>(_context.Get())), S_OK);
  }
  // iNotif answers with the type, support and context that Fill stores.
  void ExpectFilled(Notif& iNotif) {
    VEKMatAppliedType type = VEKMatAppliedNone;
    EXPECT_EQ(iNotif.GetType(type), S_OK);
    EXPECT_EQ(type, VEKMatAppliedAsSticker);
    VEKBaseUnknown* found = nullptr;
    EXPECT_EQ(kSlots[0].get(iNotif, found), S_OK);
    EXPECT_EQ(found, _support.Get());
    EXPECT_EQ(kSlots[1].get(iNotif, found), S_OK);
    EXPECT_EQ(found, _context.Get());
  }

  // The notifications hold these two weakly, so the fixture owns them for the length of a test.
  // Without these handles ExpectFilled would get E_FAIL from both getters.
  const VEKBaseUnknown_var _support = VEKBaseUnknown_var(new VEKFakeMaterialSupport, VEKAdoptRef);
  const VEKBaseUnknown_var _context = VEKBaseUnknown_var(new VEKFakeProducts, VEKAdoptRef);
};

using NotificationClasses = testing::Types<VEKAppliedMatNotif, VEKAppMatAddNotif,
                                           VEKAppMatChangeNotif, VEKAppMatRemoveNotif>;
// Names each typed case after its class.
struct NotificationClassName {
  template <class T>
  static std::string GetName(int) {
    // The index is ignored and the class's own name is used, so a failure in the second class is
    // reported under VEKAppMatAddNotif and not under 1.
    return T::ClassName();
  }
};
TYPED_TEST_SUITE(VEKAppliedMatNotifCopy, NotificationClasses, NotificationClassName);

TYPED_TEST(VEKAppliedMatNotifCopy, CopyHoldsWeakReferencesOfItsOwn) {
  const std::size_t weakRefs = LiveWeakRefs();
  {
    TypeParam source;
    this->Fill(source);
    {
      TypeParam copy(source);
      // Two for the source and two for the copy. A copy that shared the source's weak references
      // would leave the count at two.
      EXPECT_EQ(LiveWeakRefs(), weakRefs + 4);
      this->ExpectFilled(copy);
    }
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 2) << "the copy released its own two";
    this->ExpectFilled(source);
  }
  EXPECT_EQ(LiveWeakRefs(), weakRefs);
}

TYPED_TEST(VEKAppliedMatNotifCopy, AssignmentReleasesTheTargetsAndKeepsSelf) {
  const std::size_t weakRefs = LiveWeakRefs();
  {
    TypeParam source;
    this->Fill(source);
    TypeParam& alias = source;
    // Source and target are one object, so an assignment that released the target's weak
    // references before reading the source's would lose both. The count stays at two and both
    // objects still resolve.
    source = alias;
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 2);
    this->ExpectFilled(source);

    TypeParam target;
    this->Fill(target);
    target = source;
    // Two for the source and two for the target; had the target kept its first two as well, the
    // count would be six.
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 4) << "the target's first two were released";
    this->ExpectFilled(target);

    TypeParam empty;
    // Assigning an empty notification clears the target: its two weak references go, the source's
    // two stay, and both getters answer as if nothing had ever been stored.
    target = empty;
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 2);
    VEKBaseUnknown* found = nullptr;
    EXPECT_EQ(kSlots[0].get(target, found), E_FAIL);
    EXPECT_EQ(kSlots[1].get(target, found), E_FAIL);
  }
  EXPECT_EQ(LiveWeakRefs(), weakRefs);
}

// Each of the two weak references that a copy or an assignment makes fails
// in turn: std::bad_alloc, no weak reference left over, and the target (for
// assignment, also to itself) exactly as it was.
TYPED_TEST(VEKAppliedMatNotifCopy, CopyAndAssignmentWithoutMemoryThrowAndChangeNothing) {
  TypeParam source;
  this->Fill(source);
  // A support other than the fixture's, so that the target's old value cannot be mistaken for the
  // one in the source.
  const VEKBaseUnknown_var otherSupport(new VEKFakeMaterialSupport, VEKAdoptRef);
  // With 1 nothing has been made when the failure comes. With 2 the first weak reference already
  // exists and has to be released again on the way out.
  for (unsigned failing : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "weak reference " << failing << " fails");
    const std::size_t weakRefs = LiveWeakRefs();
    VEKSystemTestKit::FailNthAllocation(failing);
    // The destructor of an object whose constructor throws does not run, so the constructor's own
    // unwinding must release what it had made.
    EXPECT_THROW(TypeParam copy(source), std::bad_alloc);
    VEKSystemTestKit::FailNthAllocation(0);
    EXPECT_EQ(LiveWeakRefs(), weakRefs);

    TypeParam target;
    ASSERT_EQ(target.SetSupport(static_cast<VEKIMatNewMaterialSupport*>(otherSupport.Get())), S_OK);
    // Armed after the target's setter, which makes a weak reference of its own and would otherwise
    // use up the failure.
    VEKSystemTestKit::FailNthAllocation(failing);
    EXPECT_THROW(target = source, std::bad_alloc);
    VEKSystemTestKit::FailNthAllocation(0);
    // Starts at the source's type, so that reading VEKMatAppliedNone proves both that the getter
    // wrote and that the assignment had not yet copied the type when it failed.
    VEKMatAppliedType type = VEKMatAppliedAsSticker;
    EXPECT_EQ(target.GetType(type), S_OK);
    EXPECT_EQ(type, VEKMatAppliedNone);
    VEKBaseUnknown* found = nullptr;
    EXPECT_EQ(kSlots[0].get(target, found), S_OK);
    EXPECT_EQ(found, otherSupport.Get());
    EXPECT_EQ(kSlots[1].get(target, found), E_FAIL);

    TypeParam& alias = source;
    VEKSystemTestKit::FailNthAllocation(failing);
    // Self-assignment makes its new weak references like any other assignment, so it throws as
    // well. A shortcut that returned early for the same object would fail this line.
    EXPECT_THROW(source = alias, std::bad_alloc);
    VEKSystemTestKit::FailNthAllocation(0);
    this->ExpectFilled(source);
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 1) << "the target's own one";
  }
}

TYPED_TEST(VEKAppliedMatNotifCopy, CopyLeavesOutWhatIsGone) {
  const std::size_t weakRefs = LiveWeakRefs();
  {
    TypeParam source;
    VEKBaseUnknown_var gone = VEKBaseUnknown_var(new VEKFakeMaterialSupport, VEKAdoptRef);
    ASSERT_EQ(source.SetSupport(static_cast<VEKIMatNewMaterialSupport*>(gone.Get())), S_OK);
    ASSERT_EQ(source.SetContext(static_cast<VEKIPLMProducts*>(this->_context.Get())), S_OK);
    gone = VEKBaseUnknown_var();
    TypeParam copy(source);
    // Three is the source's two, one of them to a destroyed object, plus the copy's one for the
    // context. The copy resolves what it takes over and makes nothing for the support that is
    // gone.
    EXPECT_EQ(LiveWeakRefs(), weakRefs + 3) << "the source keeps its dead one; the copy has none";
    VEKBaseUnknown* found = nullptr;
    EXPECT_EQ(kSlots[0].get(copy, found), E_FAIL);
    EXPECT_EQ(kSlots[1].get(copy, found), S_OK);
  }
  EXPECT_EQ(LiveWeakRefs(), weakRefs);
}

TEST(VEKAppliedMatNotif, ClassChainOfTheFourClasses) {
  // The order must match kCases, which is read with the same index, and the base class must stay
  // first, since the check of kinds treats index 0 as the common base.
  const char* const kNames[] = {"VEKAppliedMatNotif", "VEKAppMatAddNotif", "VEKAppMatChangeNotif",
                                "VEKAppMatRemoveNotif"};
  VEKAppliedMatNotif base;
  VEKAppMatAddNotif add;
  VEKAppMatChangeNotif change;
  VEKAppMatRemoveNotif remove;
  const struct {
    const VEKBaseUnknown* object;
    VEKMetaClass* meta;
    const GUID& classId;
    const char* className;
    VEKBaseUnknown* made;
    std::size_t size;
    VEKMetaClass* base;
  } kCases[] = {
      {&base, VEKAppliedMatNotif::MetaObject(), VEKAppliedMatNotif::ClassId(),
       VEKAppliedMatNotif::ClassName(), VEKAppliedMatNotif::CreateItself(),
       sizeof(VEKAppliedMatNotif), VEKNotification::MetaObject()},
      {&add, VEKAppMatAddNotif::MetaObject(), VEKAppMatAddNotif::ClassId(),
       VEKAppMatAddNotif::ClassName(), VEKAppMatAddNotif::CreateItself(), sizeof(VEKAppMatAddNotif),
       VEKAppliedMatNotif::MetaObject()},
      {&change, VEKAppMatChangeNotif::MetaObject(), VEKAppMatChangeNotif::ClassId(),
       VEKAppMatChangeNotif::ClassName(), VEKAppMatChangeNotif::CreateItself(),
       sizeof(VEKAppMatChangeNotif), VEKAppliedMatNotif::MetaObject()},
      {&remove, VEKAppMatRemoveNotif::MetaObject(), VEKAppMatRemoveNotif::ClassId(),
       VEKAppMatRemoveNotif::ClassName(), VEKAppMatRemoveNotif::CreateItself(),
       sizeof(VEKAppMatRemoveNotif), VEKAppliedMatNotif::MetaObject()},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(kNames[i]);
    ASSERT_NE(c.meta, nullptr);
    EXPECT_STREQ(c.className, kNames[i]);
    EXPECT_STREQ(c.object->IsA(), kNames[i]);
    EXPECT_EQ(c.object->GetMetaObject(), c.meta);
    EXPECT_EQ(VEKFindMetaObject(kNames[i]), c.meta);
    EXPECT_TRUE(c.classId == c.meta->ClassId());
    // CreateItself makes no object for these classes, although they can be constructed directly,
    // as the four locals above show.
    EXPECT_EQ(c.made, nullptr);
    EXPECT_EQ(c.meta->Kind(), VEKClassKindImplementation);
    // The chain has two steps: the three derived classes name VEKAppliedMatNotif as their base,
    // and that one names VEKNotification.
    EXPECT_EQ(c.meta->BaseMetaClass(), c.base);
    EXPECT_STREQ(c.meta->LateType(), "VEKNull");
    EXPECT_STREQ(c.meta->FrameworkName(), "VEKMatInterfaces");
    EXPECT_EQ(c.meta->InstanceSize(), c.size);
    for (std::size_t j = 0; j < 4; ++j) {
      // Each is a kind of itself and of the base class only.
      const int expected = i == j || j == 0 ? 1 : 0;
      // Only zero or non-zero counts, so both sides are reduced to bool. For i = 2, the change
      // notification, j = 0 and j = 2 give yes, while its siblings at 1 and 3 give no.
      EXPECT_EQ(c.object->IsAKindOf(kNames[j]) != 0, expected != 0) << kNames[j];
    }
    EXPECT_NE(c.object->IsAKindOf("VEKNotification"), 0);
    EXPECT_NE(c.object->IsAKindOf("VEKBaseUnknown"), 0);
    EXPECT_EQ(c.object->IsAKindOf(nullptr), 0);
  }
}

}  // namespace
