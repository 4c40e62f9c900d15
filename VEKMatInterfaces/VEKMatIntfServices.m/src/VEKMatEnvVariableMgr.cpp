#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include <VEKSystem/VEKGetEnv.h>

namespace {

// One lock for the three lists and their index. std::mutex has a constexpr
// constructor and a trivial destructor, so it is constant-initialised:
// usable from any other library's static initialisation and never torn down
// before the lists.
std::mutex gListsLock;

// The position in _variables of every registered name, so that a lookup
// costs the same however long the list grows. Kept in step with the lists
// under gListsLock; the lists stay the record of names and order. Built
// before the lists (it is defined first), so it outlives them.
std::unordered_map<std::string, int> gPositions;

// The position of iName, 0 when it is not registered. The caller holds the
// lock.
int PositionOf(const VEKUnicodeString& iName) {
  const auto found = gPositions.find(iName.Text());
  return found != gPositions.end() ? found->second : 0;
}

// The framework's known variables, in the order Initialize registers them.
const char* const kKnownVariables[] = {
    "MAT_NO_SMART_LOADING",
    "MAT_NO_SWITCH_VIEWMODE",
    "MAT_SORT_REF_IN_WBCH",
    "MATCORE_APPLY_NOT_ONLY_ROOT_PART",
    "MAT_AUTOMATION",
    "MAT_PALETTE_NO_DOCK",
    "MAT_VISU_MODE",
    "MAT_DEFAULT_THUMBNAIL",
    "VARIABLE_FOR_MAT_TEAM_ONLY",
    "MAT_PALETTE_CONTEXTUAL_EDIT",
    "MAT_APPLY_CMD_WITHOUT_SUPPORT_ICON",
    "MAT_FBDI_EDIT_HASH",
    "NO_MAT_ZYLO_BROWSER",
    "MAT_NO_SORT_XMLDUMP",
    "VEK_MAT_BALLOON_TST",
    "MAT_FBDI_ABORTONERR",
    "SKIP_BL_MATERIAL_APPLICATION",
    "MAT_UseOccWrapper_GetUnfolded",
    "MAT_NO_TIME_TRACE",
    "MAT_ALLOW_MULTIDOMAIN",
    "MAT_CARTONDESIGN_IS_MULTIDOMAIN",
    "MAT_NO_LIBIMPORT",
    "MAT_APPLY_FeatOcc",
    "MAT_DEACTIVATE_QUORIN",
    "MAT_DISABLE_PREVIS",
    "MAT_NEW_EDITOR",
    "MAT_OLD_UNDO",
    "MAT_ENABLE_NO_MATERIAL_REFRESH_OPTIMIZATION",
};

}  // namespace

// Built at load in this order, after the erase marker of the header.
VEKListValVEKUnicodeString VEKMatEnvVariableMgr::_variables;
VEKListValVEKUnicodeString VEKMatEnvVariableMgr::_envValue;
VEKListValVEKUnicodeString VEKMatEnvVariableMgr::_sessionValue;

// Read once, after the lists; only its presence counts, not its text.
const bool _createCoreVector = VEKGetEnv("MAT_CREATE_CORE_VECTOR") != nullptr;

VEKMatEnvVariableMgr::VEKMatEnvVariableMgr() = default;

VEKMatEnvVariableMgr::~VEKMatEnvVariableMgr() = default;

HRESULT VEKMatEnvVariableMgr::Init(const VEKUnicodeString& iName) {
  if (PositionOf(iName) != 0) return S_OK;
  _variables.Append(iName);
  // Running out of memory part-way must not leave the three lists and the
  // index out of step: undo what was added and let the failure through.
  int appended = 1;
  try {
    const VEKUnicodeString value(VEKGetEnv(iName.ConvertToChar()));
    _sessionValue.Append(value);
    ++appended;
    _envValue.Append(value);
    ++appended;
    gPositions.emplace(iName.Text(), _variables.Size());
  } catch (...) {
    if (appended > 2) _envValue.RemovePosition(_envValue.Size());
    if (appended > 1) _sessionValue.RemovePosition(_sessionValue.Size());
    _variables.RemovePosition(_variables.Size());
    throw;
  }
  return S_OK;
}

void VEKMatEnvVariableMgr::Initialize() {
  const std::lock_guard<std::mutex> hold(gListsLock);
  for (const char* name : kKnownVariables) Init(VEKUnicodeString(name));
}

VEKUnicodeString VEKMatEnvVariableMgr::Get(const VEKUnicodeString& iName) {
  const std::lock_guard<std::mutex> hold(gListsLock);
  int position = PositionOf(iName);
  if (position == 0) {
    Init(iName);
    position = PositionOf(iName);
  }
  if (position > _sessionValue.Size()) return VEKUnicodeString();
  return _sessionValue[position];
}

bool VEKMatEnvVariableMgr::IsDefined(const VEKUnicodeString& iName) {
  return !Get(iName).IsEmpty();
}

HRESULT VEKMatEnvVariableMgr::Set(const VEKUnicodeString& iName, const VEKUnicodeString& iValue) {
  const bool erase = iValue == VEKMatEnvEraseVariable;
  const std::lock_guard<std::mutex> hold(gListsLock);
  int position = PositionOf(iName);
  if (position == 0) {
    // Erasing an unknown name must not register it.
    if (erase) return S_OK;
    Init(iName);
    position = PositionOf(iName);
  }
  if (position > _sessionValue.Size()) return E_FAIL;
  if (erase) {
    _variables.RemovePosition(position);
    _sessionValue.RemovePosition(position);
    _envValue.RemovePosition(position);
    // The names behind move up one place; none of this can throw, so the
    // index never lags behind the lists. Erasing is rare and may cost a
    // walk of the index.
    gPositions.erase(iName.Text());
    for (auto& entry : gPositions)
      if (entry.second > position) --entry.second;
    return S_OK;
  }
  _sessionValue[position] = iValue;
  return S_OK;
}

VEKListValVEKUnicodeString VEKMatEnvVariableMgr::GetListOfEnvVar() {
  const std::lock_guard<std::mutex> hold(gListsLock);
  return _variables;
}
