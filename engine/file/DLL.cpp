#include "file/DLL.h"

#include <dlfcn.h>
#include "base/Fcntl.h"
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file/DiskPath.h"
#include "platform/ElfLibrary.h"
#include "platform/LastError.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Bool Fail(UInt code) {
  SetLastError(code);
  return false;
}

// The reason for the loader's last failure, from glibc's wording of its messages.
UInt LoaderError() {
  CChar8 *message = dlerror();
  if (!message) return ERROR_DLL_INIT_FAILED;
  if (strstr(message, "cannot open shared object file")) return ERROR_MODULE_NOT_FOUND;
  if (strstr(message, "undefined symbol") || strstr(message, "version `")) return ERROR_PROC_NOT_FOUND;
  if (strstr(message, "annot allocate memory")) return ERROR_OUT_OF_MEMORY;
  if (strstr(message, "invalid ELF header") || strstr(message, "wrong ELF class") || strstr(message, "file too short"))
    return ERROR_BAD_FORMAT;
  return ERROR_DLL_INIT_FAILED;
}

// A ".dll" name stands for "lib<name>.so" in the same folder.
Str SystemLibraryName(const Str &name) {
  if (!Ends(name, ".dll")) return name;
  return PathParent(name, 1) + "lib" + PathNoExtension(PathBaseName(name)) + ".so";
}

// 0 when the file holds a loadable library, checked as loadMem checks memory; else the error.
UInt FileProblem(CChar8 *path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ERROR_MODULE_NOT_FOUND;
  UInt problem = ERROR_BAD_FORMAT;
  struct stat info;
  if (!fstat(fd, &info) && S_ISREG(info.st_mode) && info.st_size > 0) {
    Ptr map = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      problem = ERROR_OUT_OF_MEMORY;
    } else {
      if (ElfLibraryValid(map, info.st_size)) problem = ERROR_NONE;
      munmap(map, size_t(info.st_size));
    }
  }
  close(fd);
  return problem;
}

Bool WriteAll(int fd, CPtr data, Int size) {
  const Byte *at = static_cast<const Byte *>(data);
  for (Long left = size; left > 0;) {
    ssize_t written = write(fd, at, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= written;
  }
  return true;
}

// Whether the system has a library of that name loaded. The probe takes no new load and hands
// its own reference back at once, so every release is made on a live handle.
Bool Loaded(CChar8 *system_name) {
  Ptr probe = dlopen(system_name, RTLD_NOLOAD | RTLD_LAZY);
  if (!probe) {
    dlerror();  // the probe's miss is no error of anyone's
    return false;
  }
  dlclose(probe);
  return true;
}

// Whether address lies in the library of handle: dlsym also finds what the library's
// dependencies define.
Bool DefinedIn(Ptr handle, Ptr address) {
  link_map *own = nullptr, *found = nullptr;
  Dl_info info;
  return !dlinfo(handle, RTLD_DI_LINKMAP, &own) &&
         dladdr1(address, &info, reinterpret_cast<Ptr *>(&found), RTLD_DL_LINKMAP) && found == own;
}
}  // namespace

Bool DLL::load(const Str &name) {
  del();
  Char8 path[DiskPathSize];
  if (!DiskPath(SystemLibraryName(name), path)) return Fail(ERROR_MODULE_NOT_FOUND);
  if (!strchr(path, '/')) return open(path);  // a system library, found by the system's search
  if (access(path, F_OK) && !DiskPathFindCase(path, false)) return Fail(ERROR_MODULE_NOT_FOUND);
  // The full name, so that the library is known by it whatever the current folder becomes.
  Char8 *full = realpath(path, nullptr);
  if (!full) return Fail(ERROR_MODULE_NOT_FOUND);
  UInt problem = FileProblem(full);
  Bool ok = problem ? Fail(problem) : open(full);
  free(full);
  return ok;
}

Bool DLL::loadMem(CPtr data, Int size) {
  del();
  if (!data || size <= 0) return false;
  if (!ElfLibraryValid(data, size)) return Fail(ERROR_BAD_FORMAT);
  int fd = memfd_create("xn-mem-dll", MFD_CLOEXEC);
  if (fd < 0) return Fail(ERROR_OUT_OF_MEMORY);
  Char8 name[32];
  snprintf(name, sizeof(name), "/proc/self/fd/%d", fd);
  Bool ok = WriteAll(fd, data, size) ? open(name) : Fail(ERROR_OUT_OF_MEMORY);
  if (!ok) {
    close(fd);
    return false;
  }
  memory_fd_ = fd;
  return true;
}

Bool DLL::open(CChar8 *system_name) {
  dlerror();
  handle_ = dlopen(system_name, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) return Fail(LoaderError());
  system_name_ = system_name;
  return true;
}

Bool DLL::release() {
  if (!handle_) return true;
  dlclose(handle_);
  handle_ = nullptr;
  Bool gone = !Loaded(system_name_);
  if (memory_fd_ >= 0) {
    // The in-memory file's number is part of the library's name. While a library still answers
    // to that name (one marked to stay, or one held elsewhere), a later in-memory file must not
    // get the number, or loading it would give the old library: the file then stays open for
    // the rest of the process.
    if (gone) close(memory_fd_);
    memory_fd_ = -1;
  }
  system_name_.del();
  return gone;
}

void DLL::del() { release(); }

Bool DLL::delForce() {
  Bool gone = release();
  if (gone) SetLastError(ERROR_NONE);
  return gone;
}

Ptr DLL::getFunc(CChar8 *name) const {
  if (!handle_) return nullptr;
  Ptr address = name ? dlsym(handle_, name) : nullptr;
  if (address && DefinedIn(handle_, address)) return address;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}
}  // namespace XN
