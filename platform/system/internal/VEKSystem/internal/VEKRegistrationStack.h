// VEKRegistrationStack: a table of registrations by key where registrations
// under one key stack. The newest registration still present is in force;
// removing any registration, in any order, leaves the newest remaining one in
// force. The platform layers keep their registration tables (components,
// implementations, catalog texts, knowledge types, typing answers) in it.
//
// Each registration lives in a node of its own, made by Add, so that taking
// registrations out (Remove, RemoveIf) never needs memory: a module that
// unloads while memory runs out still takes every registration with it.
//
// Threading: every operation may be called from several threads at once.
// Lookups share the lock (VEKReadMostlyLock: readers on different threads
// write no common memory); only Add and Remove take it exclusively. Values
// are copied out under the lock and destroyed outside it.
#ifndef VEKSYSTEM_VEKREGISTRATIONSTACK_H
#define VEKSYSTEM_VEKREGISTRATIONSTACK_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>

#include <VEKSystem/internal/VEKReadMostlyLock.h>
#include <utility>
#include <vector>

template <class Key, class Value, class Compare = std::less<>>
class VEKRegistrationStack {
 public:
  using Token = std::uint64_t;
  using KeyType = Key;

  /// Enters iValue under iKey, in force until a newer one arrives or it is
  /// removed. Gives its token, never 0, so that 0 can stand for "no
  /// registration". If it throws (no memory, a throwing copy), nothing was
  /// entered.
  Token Add(Key iKey, Value iValue) {
    std::unique_lock<VEKReadMostlyLock> lock(_mutex);
    const Token token = _lastToken + 1;
    // The token is filed first: a registration in force always has a token
    // that removes it.
    const auto tokenIt = _keyOfToken.emplace(token, iKey).first;
    try {
      auto node = std::make_unique<Node>(Node{token, std::move(iValue), nullptr});
      auto& stack = _entries[std::move(iKey)];
      try {
        stack.push_back(std::move(node));
      } catch (...) {
        if (stack.empty()) _entries.erase(tokenIt->second);
        throw;
      }
    } catch (...) {
      _keyOfToken.erase(tokenIt);
      throw;
    }
    _lastToken = token;
    _generation.store(NextGeneration(), std::memory_order_release);
    _count.store(_keyOfToken.size(), std::memory_order_release);
    return token;
  }

  // Takes one registration out and gives its value back, so that the caller
  // destroys it outside the lock (releasing an object may run any code);
  // nothing for an unknown or already removed token. oKey, if given,
  // receives the registration's key.
  std::optional<Value> Remove(Token iToken, Key* oKey = nullptr) {
    std::unique_lock<VEKReadMostlyLock> lock(_mutex);
    const auto keyIt = _keyOfToken.find(iToken);
    if (keyIt == _keyOfToken.end()) return std::nullopt;
    const auto stackIt = _entries.find(keyIt->second);
    if (oKey != nullptr) *oKey = std::move(keyIt->second);
    _keyOfToken.erase(keyIt);
    _generation.store(NextGeneration(), std::memory_order_release);
    _count.store(_keyOfToken.size(), std::memory_order_release);
    std::optional<Value> removed;
    if (stackIt == _entries.end()) return removed;
    auto& stack = stackIt->second;
    for (auto it = stack.begin(); it != stack.end(); ++it) {
      if ((*it)->token == iToken) {
        removed = std::move((*it)->value);
        stack.erase(it);
        break;
      }
    }
    if (stack.empty()) _entries.erase(stackIt);
    return removed;
  }

  class Removed;

  // Takes out every registration whose value iMatches, and gives them back
  // with their tokens, to be destroyed outside the lock. Needs no memory.
  template <class Predicate>
  Removed RemoveIf(Predicate&& iMatches) {
    Removed removed;
    std::unique_lock<VEKReadMostlyLock> lock(_mutex);
    for (auto stackIt = _entries.begin(); stackIt != _entries.end();) {
      auto& stack = stackIt->second;
      for (auto it = stack.begin(); it != stack.end();) {
        if (!iMatches((*it)->value)) {
          ++it;
          continue;
        }
        _keyOfToken.erase((*it)->token);
        removed.Push(std::move(*it));
        it = stack.erase(it);
      }
      stackIt = stack.empty() ? _entries.erase(stackIt) : std::next(stackIt);
    }
    // What readers found and kept with the generation is stale now.
    if (!removed.Empty()) _generation.store(NextGeneration(), std::memory_order_release);
    _count.store(_keyOfToken.size(), std::memory_order_release);
    return removed;
  }

  /// True when no registration is present.
  bool Empty() const {
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    return _keyOfToken.empty();
  }

  // Calls iVisit(value) with the value in force for iKey, under the shared
  // lock, and gives what it returns; iMissing when iKey has none. iVisit must
  // be short and must not use this table.
  template <class K, class Visitor, class Result>
  Result Visit(const K& iKey, Visitor&& iVisit, Result iMissing) const {
    // An empty table answers without its lock, as a lookup just before the
    // first Add would.
    if (_count.load(std::memory_order_acquire) == 0) return iMissing;
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    const auto it = _entries.find(iKey);
    if (it == _entries.end()) return iMissing;
    return iVisit(it->second.back()->value);
  }

  // Where a reader keeps the registration it found last: what it found stays
  // in force, at the same address, until the generation changes, and the
  // generation is never the same for two tables.
  struct Found {
    std::uint64_t generation = 0;
    const Key* key = nullptr;
    const Value* value = nullptr;
  };

  // Visit for a key given as text, with ioFound the caller's memory of its
  // last lookup in this table: a lookup of the same text, with the table
  // unchanged since, compares the text once instead of searching. iSlot:
  // VEKThisThreadSlot(), found once by the caller.
  template <class Visitor, class Result>
  Result VisitText(const char* iKey, Found& ioFound, Visitor&& iVisit, Result iMissing,
                   std::size_t iSlot) const {
    if (_count.load(std::memory_order_acquire) == 0) return iMissing;
    _mutex.LockSharedAt(iSlot);
    const SharedAt unlock{_mutex, iSlot};
    const std::uint64_t generation = Generation();
    if (ioFound.generation != generation || std::strcmp(ioFound.key->c_str(), iKey) != 0) {
      const auto it = _entries.find(std::string_view(iKey));
      if (it == _entries.end()) return iMissing;
      ioFound = Found{generation, &it->first, &it->second.back()->value};
    }
    return iVisit(*ioFound.value);
  }

  // Calls iVisit(token, key, value, inForce) for every registration present,
  // by key and, under one key, oldest first, under the shared lock: for
  // listings that tools show, not for queries. iVisit must not use this table.
  template <class Visitor>
  void ForEach(Visitor&& iVisit) const {
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    for (const auto& keyAndStack : _entries) {
      const auto& stack = keyAndStack.second;
      for (std::size_t i = 0; i < stack.size(); ++i)
        iVisit(stack[i]->token, keyAndStack.first, stack[i]->value, i + 1 == stack.size());
    }
  }

  // Calls iRead(*this) under the shared lock and gives what it returns; iRead
  // may call FindInForce and Generation. Must be short and must not change
  // this table.
  template <class Reader>
  decltype(auto) Read(Reader&& iRead) const {
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    return iRead(*this);
  }
  // Read with the lock's stripe at iSlot: VEKThisThreadSlot(), found once by
  // a caller that needs it for more than this read.
  template <class Reader>
  decltype(auto) ReadAt(std::size_t iSlot, Reader&& iRead) const {
    _mutex.LockSharedAt(iSlot);
    const SharedAt unlock{_mutex, iSlot};
    return iRead(*this);
  }
  // Under Read only: the value in force for iKey or null, valid while the
  // lock is held.
  template <class K>
  const Value* FindInForce(const K& iKey) const {
    const auto it = _entries.find(iKey);
    return it != _entries.end() ? &it->second.back()->value : nullptr;
  }
  // Under Read only: changes with every Add and Remove, and is never the
  // same for two tables, so that what a reader found may be kept with it.
  std::uint64_t Generation() const noexcept { return _generation.load(std::memory_order_relaxed); }

  // The generation without the lock: what a reader kept with an older one
  // no longer holds. Equal to the one a Read sees once every Add and Remove
  // begun before has ended.
  std::uint64_t GenerationNow() const noexcept {
    return _generation.load(std::memory_order_acquire);
  }

  // Under Read only: calls iVisit(key) for the keys present from the first
  // one not less than iFrom, in order, until it returns false.
  template <class K, class Visitor>
  void VisitKeysFrom(const K& iFrom, Visitor&& iVisit) const {
    for (auto it = _entries.lower_bound(iFrom); it != _entries.end() && iVisit(it->first); ++it) {
    }
  }

  // A copy of the value in force for iKey, taken under the lock so that the
  // caller can use it without holding the lock.
  template <class K>
  std::optional<Value> Find(const K& iKey) const {
    if (_count.load(std::memory_order_acquire) == 0) return std::nullopt;
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    const auto it = _entries.find(iKey);
    if (it == _entries.end()) return std::nullopt;
    return it->second.back()->value;
  }

 private:
  // Leaves a read entered with LockSharedAt.
  struct SharedAt {
    VEKReadMostlyLock& lock;
    std::size_t slot;
    ~SharedAt() { lock.UnlockSharedAt(slot); }
  };

  struct Node {
    Token token;
    Value value;
    Node* nextRemoved;  // chains the nodes that RemoveIf took out
  };

  static std::uint64_t NextGeneration() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  mutable VEKReadMostlyLock _mutex;
  std::atomic<std::uint64_t> _generation{NextGeneration()};
  std::atomic<std::size_t> _count{0};  // registrations present, for lookups of an empty table
  Token _lastToken = 0;
  std::map<Key, std::vector<std::unique_ptr<Node>>, Compare> _entries;
  std::map<Token, Key> _keyOfToken;
};

// What RemoveIf took out, oldest key first: the nodes chained through
// themselves, so that gathering them needs no memory. Destroys the values
// with itself.
template <class Key, class Value, class Compare>
class VEKRegistrationStack<Key, Value, Compare>::Removed {
 public:
  Removed() noexcept = default;
  Removed(Removed&& iOther) noexcept : _first(iOther._first), _last(iOther._last) {
    iOther._first = iOther._last = nullptr;
  }
  Removed& operator=(Removed&&) = delete;
  ~Removed() {
    while (_first != nullptr) delete std::exchange(_first, _first->nextRemoved);
  }

  bool Empty() const noexcept { return _first == nullptr; }
  // Calls iVisit(token, value) for each registration taken out.
  template <class Visitor>
  void ForEach(Visitor&& iVisit) {
    for (Node* node = _first; node != nullptr; node = node->nextRemoved)
      iVisit(node->token, node->value);
  }

 private:
  friend class VEKRegistrationStack;
  void Push(std::unique_ptr<Node> iNode) noexcept {
    Node* const node = iNode.release();
    node->nextRemoved = nullptr;
    (_last != nullptr ? _last->nextRemoved : _first) = node;
    _last = node;
  }

  Node* _first = nullptr;
  Node* _last = nullptr;
};

#endif  // VEKSYSTEM_VEKREGISTRATIONSTACK_H
