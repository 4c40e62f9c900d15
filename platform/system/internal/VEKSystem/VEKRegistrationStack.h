// VEKRegistrationStack: a table of registrations by key where registrations
// under one key stack. The newest registration still present is in force;
// removing any registration, in any order, leaves the newest remaining one in
// force. The platform layers keep their registration tables (components,
// implementations, catalog texts, knowledge types, typing answers) in it.
//
// Threading: every operation may be called from several threads at once.
// Values are copied out under the lock and destroyed outside it.
#ifndef VEKSYSTEM_VEKREGISTRATIONSTACK_H
#define VEKSYSTEM_VEKREGISTRATIONSTACK_H

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

template <class Key, class Value, class Compare = std::less<>>
class VEKRegistrationStack {
 public:
  using Token = std::uint64_t;

  // Never 0, so that 0 can stand for "no registration".
  Token Add(Key iKey, Value iValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    const Token token = ++_lastToken;
    _entries[iKey].push_back(Entry{token, std::move(iValue)});
    _keyOfToken.emplace(token, std::move(iKey));
    return token;
  }

  // Takes one registration out and gives its value back, so that the caller
  // destroys it outside the lock (releasing an object may run any code);
  // nothing for an unknown or already removed token.
  std::optional<Value> Remove(Token iToken) {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto keyIt = _keyOfToken.find(iToken);
    if (keyIt == _keyOfToken.end()) return std::nullopt;
    const auto stackIt = _entries.find(keyIt->second);
    _keyOfToken.erase(keyIt);
    std::optional<Value> removed;
    if (stackIt == _entries.end()) return removed;
    auto& stack = stackIt->second;
    for (auto it = stack.begin(); it != stack.end(); ++it) {
      if (it->token == iToken) {
        removed = std::move(it->value);
        stack.erase(it);
        break;
      }
    }
    if (stack.empty()) _entries.erase(stackIt);
    return removed;
  }

  // A copy of the value in force for iKey, taken under the lock so that the
  // caller can use it without holding the lock.
  template <class K>
  std::optional<Value> Find(const K& iKey) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _entries.find(iKey);
    if (it == _entries.end()) return std::nullopt;
    return it->second.back().value;
  }

 private:
  struct Entry {
    Token token;
    Value value;
  };

  mutable std::mutex _mutex;
  Token _lastToken = 0;
  std::map<Key, std::vector<Entry>, Compare> _entries;
  std::map<Token, Key> _keyOfToken;
};

#endif  // VEKSYSTEM_VEKREGISTRATIONSTACK_H
