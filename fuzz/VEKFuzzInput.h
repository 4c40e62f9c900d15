// VEKFuzzInput: reads a fuzzer's bytes as a stream of small choices, numbers
// and texts. Reading past the end gives zeros and empty texts, so every
// input decodes to some sequence of operations.
//
// Threading: an instance belongs to one thread.
#ifndef FUZZ_VEKFUZZINPUT_H
#define FUZZ_VEKFUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

class VEKFuzzInput {
 public:
  /// Reads from iData, which must outlive the reader.
  VEKFuzzInput(const std::uint8_t* iData, std::size_t iSize) : _data(iData), _size(iSize) {}

  /// True once every byte was read.
  bool Empty() const { return _at >= _size; }

  /// The next byte, 0 past the end.
  unsigned Byte() { return Empty() ? 0u : _data[_at++]; }

  /// The next four bytes as a signed number, so that negative and huge
  /// indexes occur as readily as small ones.
  int Int() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return static_cast<int>(value);
  }

  /// A text of up to iMaxLength bytes: a length byte, then that many bytes,
  /// any value included (NUL too).
  std::string Text(std::size_t iMaxLength) {
    std::size_t length = Byte() % (iMaxLength + 1);
    if (length > _size - _at) length = _size - _at;
    std::string text(reinterpret_cast<const char*>(_data) + _at, length);
    _at += length;
    return text;
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

#endif  // FUZZ_VEKFUZZINPUT_H
