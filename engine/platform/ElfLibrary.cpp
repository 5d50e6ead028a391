#include "platform/ElfLibrary.h"

#include <elf.h>

#include <cstring>

namespace XN {
namespace {
#if defined(__x86_64__)
constexpr UShort HostMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr UShort HostMachine = EM_AARCH64;
#else
#error "the ELF machine number of this host is needed"
#endif

// Whether count entries of entry_size bytes from offset lie within size bytes (no overflow).
Bool Within(ULong offset, ULong count, ULong entry_size, ULong size) {
  return offset <= size && (!entry_size || count <= (size - offset) / entry_size);
}

// Entry i of a table, copied out (the data need not be aligned).
template <typename T> T Entry(const Byte *data, ULong table, ULong i) {
  T entry;
  std::memcpy(&entry, data + table + i * sizeof(T), sizeof(T));
  return entry;
}

Bool HeaderValid(const Elf64_Ehdr &h) {
  return !std::memcmp(h.e_ident, ELFMAG, SELFMAG) && h.e_ident[EI_CLASS] == ELFCLASS64 &&
         h.e_ident[EI_DATA] == ELFDATA2LSB && h.e_ident[EI_VERSION] == EV_CURRENT && h.e_type == ET_DYN &&
         h.e_machine == HostMachine && h.e_version == EV_CURRENT && h.e_ehsize >= sizeof(Elf64_Ehdr) &&
         h.e_phentsize == sizeof(Elf64_Phdr) && h.e_phnum && h.e_phnum != PN_XNUM;
}

// Every segment within the data; loadable ones mappable (file part not above memory part, offset
// and address congruent by the alignment); at least one loadable segment and a dynamic one.
Bool SegmentsValid(const Byte *data, ULong size, const Elf64_Ehdr &h) {
  if (!Within(h.e_phoff, h.e_phnum, sizeof(Elf64_Phdr), size)) return false;
  Bool loadable = false, dynamic = false;
  for (ULong i = 0; i < h.e_phnum; i++) {
    Elf64_Phdr p = Entry<Elf64_Phdr>(data, h.e_phoff, i);
    if (!Within(p.p_offset, p.p_filesz, 1, size)) return false;
    if (p.p_type == PT_LOAD) {
      if (p.p_filesz > p.p_memsz) return false;
      if (p.p_align > 1 && ((p.p_align & (p.p_align - 1)) || (p.p_vaddr - p.p_offset) % p.p_align)) return false;
      loadable = true;
    }
    dynamic |= p.p_type == PT_DYNAMIC;
  }
  return loadable && dynamic;
}

// The section table and every section with file contents within the data. A count of 0 with a
// table present is the extended form: the real count is in the first entry.
Bool SectionsValid(const Byte *data, ULong size, const Elf64_Ehdr &h) {
  if (!h.e_shoff) return !h.e_shnum;
  if (h.e_shentsize != sizeof(Elf64_Shdr) || !Within(h.e_shoff, 1, sizeof(Elf64_Shdr), size)) return false;
  ULong count = h.e_shnum ? h.e_shnum : Entry<Elf64_Shdr>(data, h.e_shoff, 0).sh_size;
  if (!Within(h.e_shoff, count, sizeof(Elf64_Shdr), size)) return false;
  for (ULong i = 0; i < count; i++) {
    Elf64_Shdr s = Entry<Elf64_Shdr>(data, h.e_shoff, i);
    if (s.sh_type != SHT_NOBITS && !Within(s.sh_offset, s.sh_size, 1, size)) return false;
  }
  return true;
}
}  // namespace

Bool ElfLibraryValid(CPtr data, Long size) {
  if (!data || size < Long(sizeof(Elf64_Ehdr))) return false;
  const Byte *bytes = static_cast<const Byte *>(data);
  Elf64_Ehdr header;
  std::memcpy(&header, bytes, sizeof(header));
  return HeaderValid(header) && SegmentsValid(bytes, ULong(size), header) && SectionsValid(bytes, ULong(size), header);
}
}  // namespace XN
