/*
 * Judges a plugin file from its ELF header and program header table, read with pread, so nothing
 * is mapped or run. The tests build on each other and the first failure ends the check: the file
 * size bounds every later offset, and the identification bytes must match before the wider header
 * fields mean anything. The table must then lie inside the file before it is read, and so must
 * each loadable segment. What counts as native is fixed at compile time from the inspector's own
 * target, since a plugin is loaded into a process of that kind.
 */
#include "VEKPluginFile.h"

// The check reads ELF, the format of the systems with a Linux port of the OS
// layer (VEKSystem/internal/VEKOs.h); another port brings its own format's.
#if defined(__linux__)
#include <elf.h>
#include <link.h>
#else
#error "the plugin-file check reads ELF only: a port adds the check of its executable format"
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

#if __SIZEOF_POINTER__ == 8
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kNativeByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kNativeByteOrder = ELFDATA2MSB;
#endif

#if defined(__x86_64__)
// A further architecture needs its value here and a name in MachineName, which otherwise gives the
// bare number in the message.
constexpr std::uint16_t kNativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr std::uint16_t kNativeMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr std::uint16_t kNativeMachine = EM_386;
#elif defined(__arm__)
constexpr std::uint16_t kNativeMachine = EM_ARM;
#elif defined(__riscv)
constexpr std::uint16_t kNativeMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr std::uint16_t kNativeMachine = EM_PPC64;
#elif defined(__s390x__)
constexpr std::uint16_t kNativeMachine = EM_S390;
#elif defined(__loongarch64)
constexpr std::uint16_t kNativeMachine = 258;  // EM_LOONGARCH
#elif defined(__mips__)
constexpr std::uint16_t kNativeMachine = EM_MIPS;
#else
#define VEK_NO_NATIVE_MACHINE  // the loader alone judges the machine type
#endif

// The name of an ELF machine type, or its number when it is none of the
// common ones.
std::string MachineName(std::uint16_t iMachine) {
  switch (iMachine) {
    case EM_386:
      return "x86 (i386)";
    case EM_X86_64:
      return "x86-64";
    case EM_ARM:
      return "ARM (32-bit)";
    case EM_AARCH64:
      return "AArch64";
    case EM_RISCV:
      return "RISC-V";
    case EM_PPC:
      return "PowerPC";
    case EM_PPC64:
      return "PowerPC 64";
    case EM_S390:
      return "IBM S/390";
    case EM_MIPS:
      return "MIPS";
    case EM_SPARCV9:
      return "SPARC V9";
    case EM_IA_64:
      return "IA-64";
    case 258:
      return "LoongArch";
    default:
      return "machine type " + std::to_string(iMachine);
  }
}

// Closes the descriptor when the check ends, whichever way.
class Descriptor {
 public:
  explicit Descriptor(int iFd) : _fd(iFd) {}
  ~Descriptor() {
    if (_fd >= 0) close(_fd);
  }
  // A copy would close the same descriptor twice, the second time perhaps one that had been
  // reused.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }

 private:
  int _fd;
};

// Reads exactly iSize bytes at iOffset; false on an error or a short file.
bool ReadAt(int iFd, std::uint64_t iOffset, void* oBuffer, std::size_t iSize) {
  char* target = static_cast<char*>(oBuffer);
  while (iSize > 0) {
    // pread may give fewer bytes than asked: if 40 of 64 arrive, the next turn asks for 24 at an
    // offset 40 higher. A result of 0 is the end of the file and counts as failure.
    const ssize_t n = pread(iFd, target, iSize, static_cast<off_t>(iOffset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    target += n;
    iOffset += static_cast<std::uint64_t>(n);
    iSize -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool VEKPluginFile::Check(const std::string& iPath, std::string& oError) {
  // Non-blocking, so that a FIFO given by mistake cannot hang the open.
  const Descriptor file(open(iPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    oError = std::string("cannot open it: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  // The opened descriptor is asked, not the path, so type and size belong to the very file read
  // below. A FIFO or a directory can be opened for reading and is turned away here.
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    oError = "not a regular file";
    return false;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);

  ElfW(Ehdr) header{};
  if (size < sizeof header || !ReadAt(file.Get(), 0, &header, sizeof header)) {
    oError = "not an ELF file: too short for an ELF header";
    return false;
  }
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    oError = "not an ELF file";
    return false;
  }
  // Must come before any field after e_ident is used: those have other widths, positions or byte
  // order in a foreign file, while header has the native layout.
  if (header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != kNativeByteOrder) {
    oError = "an ELF file of another word size or byte order";
    return false;
  }
  if (header.e_type != ET_DYN) {
    oError = "not an ELF shared object";
    return false;
  }
#ifndef VEK_NO_NATIVE_MACHINE
  // The loader says "No such file or directory" for another machine's file.
  if (header.e_machine != kNativeMachine) {
    oError = "built for " + MachineName(header.e_machine) + ", not for this machine (" +
             MachineName(kNativeMachine) + ")";
    return false;
  }
#endif
  // The table is read straight into an array of native entries, so the entry size must be equal.
  // PN_XNUM says that the real count is kept in a section header, which this check does not read.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
      header.e_phnum == PN_XNUM) {
    oError = "no usable program header table";
    return false;
  }
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  // Subtracting after the first test cannot wrap, while adding offset and size could. With a file
  // of 1000 bytes, a table of 168 bytes at offset 900 fails, as only 100 bytes remain.
  if (header.e_phoff > size || tableSize > size - header.e_phoff) {
    oError = "truncated: the program header table ends past the end of the file";
    return false;
  }
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!ReadAt(file.Get(), header.e_phoff, segments.data(), tableSize)) {
    oError = "cannot read the program header table";
    return false;
  }
  bool anyLoadable = false;
  for (const ElfW(Phdr) & segment : segments) {
    if (segment.p_type != PT_LOAD) continue;
    anyLoadable = true;
    // The size in the file counts, not p_memsz, which may rightly be larger because the loader
    // fills the rest with zeros. In a file of 8192 bytes, a segment at offset 4096 may have 4096
    // bytes but not 4097.
    if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) {
      oError = "truncated: a loadable segment of " + std::to_string(segment.p_filesz) +
               " bytes at offset " + std::to_string(segment.p_offset) +
               " ends past the end of the file (" + std::to_string(size) + " bytes)";
      return false;
    }
  }
  // Without this test, a table with no PT_LOAD entry would pass, since the loop would have had
  // nothing to refuse.
  if (!anyLoadable) {
    oError = "no loadable segment";
    return false;
  }
  return true;
}
