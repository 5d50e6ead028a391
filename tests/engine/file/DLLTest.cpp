#include "file/DLL.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/LastError.h"
#include "string/Str.h"

using namespace XN;

// The test libraries (testlib/), built beside the test executables: TestLib and TestLibNoDelete
// export TestLibId (1 and 2) and TestLibAdd; the second stays in the process after its last
// release. TestLibUnresolved calls a function no library defines.
namespace {
using IdFunc = int (*)();
using AddFunc = int (*)(int, int);

std::vector<Byte> FileBytes(CChar8 *path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
Str Path(const std::string &path) { return Str(path.c_str()); }
std::string Folder(const std::string &path) { return path.substr(0, path.rfind('/')); }
std::string BesideExecutable(CChar8 *name) { return Folder(std::filesystem::read_symlink("/proc/self/exe").string()) + '/' + name; }
const std::string TestLib = BesideExecutable(XN_TEST_LIB), TestLibNoDelete = BesideExecutable(XN_TEST_LIB_NODELETE),
                  TestLibUnresolved = BesideExecutable(XN_TEST_LIB_UNRESOLVED);

Int CallId(const DLL &dll) {
  auto id = reinterpret_cast<IdFunc>(dll.getFunc("TestLibId"));
  return id ? id() : -1;
}

// Whether the system still has the library of that path loaded (the probe's reference is
// returned at once).
Bool SystemHas(CChar8 *path) {
  Ptr probe = dlopen(path, RTLD_NOLOAD | RTLD_LAZY);
  if (probe) dlclose(probe);
  return probe != nullptr;
}

// Loading from memory must fail with 193 and leave the DLL empty.
void ExpectBadFormat(const std::vector<Byte> &data, Long size) {
  DLL dll;
  SetLastError(0);
  EXPECT_FALSE(dll.loadMem(data.data(), Int(size)));
  EXPECT_EQ(LastError(), ERROR_BAD_FORMAT);
  EXPECT_FALSE(dll.loaded());
}
}  // namespace

TEST(DLL, LoadsByPathAndFindsExactNames) {
  DLL dll;
  ASSERT_TRUE(dll.load(Path(TestLib.c_str())));
  EXPECT_TRUE(dll.loaded());
  auto add = reinterpret_cast<AddFunc>(dll.getFunc("TestLibAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(CallId(dll), 1);

  for (CChar8 *missing : {"testlibadd", "TESTLIBADD", "TestLibAdd ", "TestLib", "", "malloc"}) {
    SCOPED_TRACE(missing);
    SetLastError(0);
    EXPECT_EQ(dll.getFunc(missing), nullptr);  // malloc is found in a dependency, not defined here
    EXPECT_EQ(LastError(), ERROR_PROC_NOT_FOUND);
  }
  EXPECT_EQ(dll.getFunc(nullptr), nullptr);

  DLL empty;
  EXPECT_EQ(empty.getFunc("TestLibAdd"), nullptr);
}

TEST(DLL, LoadsPathsInTheEngineSpelling) {
  std::string path = TestLib.c_str(), back = path;
  std::replace(back.begin(), back.end(), '/', '\\');
  DLL dll;
  EXPECT_TRUE(dll.load(Path(back)));  // backslashes separate folders
  EXPECT_EQ(CallId(dll), 1);
  std::string upper = Folder(path) + "/LIBXN_TESTLIB.SO";
  EXPECT_TRUE(dll.load(Path(upper)));  // a spelling the disk lacks is found without case
  EXPECT_EQ(CallId(dll), 1);
  EXPECT_TRUE(dll.load(Path(Folder(path) + "/xn_testlib.dll")));  // "lib<name>.so" in the same folder
  EXPECT_EQ(CallId(dll), 1);
}

TEST(DLL, LoadsSystemLibrariesByBareName) {
  DLL dll;
  ASSERT_TRUE(dll.load(Str("libm.so.6")));
  EXPECT_NE(dll.getFunc("cos"), nullptr);
}

TEST(DLL, LoadFailuresGiveTheirCodes) {
  DLL dll;
  SetLastError(0);
  EXPECT_FALSE(dll.load(Str("/nonexistent-folder/libnothing.so")));
  EXPECT_EQ(LastError(), ERROR_MODULE_NOT_FOUND);
  EXPECT_FALSE(dll.load(Str("libxn-no-such-library.so")));
  EXPECT_EQ(LastError(), ERROR_MODULE_NOT_FOUND);
  EXPECT_FALSE(dll.load(Str()));
  EXPECT_EQ(LastError(), ERROR_MODULE_NOT_FOUND);

  EXPECT_FALSE(dll.load(Path(TestLibUnresolved.c_str())));  // a missing import
  EXPECT_EQ(LastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_FALSE(dll.loaded());

  // a file that is no library: checked before the loader opens it
  // (named per process: test runs of other build folders share the temporary folder)
  std::string fake = ::testing::TempDir() + "xn_fake_library_" + std::to_string(getpid()) + ".so";
  {
    std::vector<Byte> lib = FileBytes(TestLib.c_str());
    std::ofstream(fake, std::ios::binary).write(reinterpret_cast<const char *>(lib.data()), 200);
  }
  EXPECT_FALSE(dll.load(Path(fake)));
  EXPECT_EQ(LastError(), ERROR_BAD_FORMAT);
  std::ofstream(fake, std::ios::binary) << "MZ";
  EXPECT_FALSE(dll.load(Path(fake)));
  EXPECT_EQ(LastError(), ERROR_BAD_FORMAT);
  unlink(fake.c_str());
}

TEST(DLL, LoadsFromMemory) {
  std::vector<Byte> data = FileBytes(TestLib.c_str());
  ASSERT_GT(data.size(), sizeof(Elf64_Ehdr));
  DLL memory, file;
  ASSERT_TRUE(memory.loadMem(data.data(), Int(data.size())));
  auto add = reinterpret_cast<AddFunc>(memory.getFunc("TestLibAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(20, 22), 42);
  EXPECT_EQ(memory.getFunc("testLibAdd"), nullptr);
  EXPECT_EQ(LastError(), ERROR_PROC_NOT_FOUND);
  // the copy from memory is a library of its own beside the one from the file
  ASSERT_TRUE(file.load(Path(TestLib.c_str())));
  EXPECT_NE(file.getFunc("TestLibAdd"), memory.getFunc("TestLibAdd"));
  memory.del();
  EXPECT_FALSE(memory.loaded());
  EXPECT_EQ(CallId(file), 1);

  std::vector<Byte> unresolved = FileBytes(TestLibUnresolved.c_str());
  EXPECT_FALSE(memory.loadMem(unresolved.data(), Int(unresolved.size())));
  EXPECT_EQ(LastError(), ERROR_PROC_NOT_FOUND);
}

TEST(DLL, LoadMemOfNothingFails) {
  std::vector<Byte> data = FileBytes(TestLib.c_str());
  DLL dll;
  ASSERT_TRUE(dll.load(Path(TestLib.c_str())));
  EXPECT_FALSE(dll.loadMem(nullptr, 100));
  EXPECT_FALSE(dll.loaded());  // the previous library is released first
  EXPECT_FALSE(dll.loadMem(data.data(), 0));
  EXPECT_FALSE(dll.loadMem(data.data(), -1));
  EXPECT_FALSE(dll.loaded());
}

TEST(DLL, WindowsImagesAreBadFormat) {
  std::vector<Byte> pe(1024, 0);
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[60] = 0x80;  // the NT headers' offset
  std::memcpy(&pe[0x80], "PE\0\0", 4);
  for (UShort machine : {0x14C, 0x8664}) {
    std::memcpy(&pe[0x84], &machine, 2);
    ExpectBadFormat(pe, Long(pe.size()));
  }
  ExpectBadFormat(pe, 2);
}

TEST(DLL, TruncatedLibrariesAreBadFormat) {
  std::vector<Byte> data = FileBytes(TestLib.c_str());
  Long size = Long(data.size());
  std::vector<Long> sizes = {1, 4, 16, 63, 64, 65, 100, 200, size / 4, size / 2, size - 64, size - 1};
  for (Long s = 256; s < size; s += 997) sizes.push_back(s);
  for (Long s : sizes) {
    SCOPED_TRACE(s);
    ExpectBadFormat(data, s);
  }
}

TEST(DLL, GarbledHeadersAreBadFormat) {
  const std::vector<Byte> data = FileBytes(TestLib.c_str());
  Elf64_Ehdr h;
  std::memcpy(&h, data.data(), sizeof(h));
  auto with = [&](size_t offset, auto value) {
    std::vector<Byte> bad = data;
    std::memcpy(&bad[offset], &value, sizeof(value));
    return bad;
  };
  const size_t ph = size_t(h.e_phoff), sh = size_t(h.e_shoff);
  const size_t sh_last = sh + (h.e_shnum - 1) * sizeof(Elf64_Shdr);
  std::vector<Byte> bad[] = {
      with(0, Byte(0x7E)),                                        // magic
      with(EI_CLASS, Byte(ELFCLASS32)),                           //
      with(EI_DATA, Byte(ELFDATA2MSB)),                           //
      with(offsetof(Elf64_Ehdr, e_type), UShort(ET_EXEC)),        // not a shared object
      with(offsetof(Elf64_Ehdr, e_machine), UShort(EM_386)),      // another machine
      with(offsetof(Elf64_Ehdr, e_phentsize), UShort(0)),         //
      with(offsetof(Elf64_Ehdr, e_phnum), UShort(0)),             //
      with(offsetof(Elf64_Ehdr, e_phnum), UShort(0xFFFF)),        //
      with(offsetof(Elf64_Ehdr, e_phoff), ULong(data.size())),    // the table past the end
      with(offsetof(Elf64_Ehdr, e_phoff), ~ULong(0) - 8),         // an offset that wraps
      with(offsetof(Elf64_Ehdr, e_shoff), ULong(data.size() - 8)),
      with(offsetof(Elf64_Ehdr, e_shnum), UShort(h.e_shnum + 1)),
      with(ph + offsetof(Elf64_Phdr, p_offset), ULong(data.size())),  // a segment past the end
      with(ph + offsetof(Elf64_Phdr, p_filesz), ULong(data.size())),
      with(ph + offsetof(Elf64_Phdr, p_filesz), ~ULong(0)),           // a size that wraps
      with(sh_last + offsetof(Elf64_Shdr, sh_offset), ULong(data.size())),
      with(sh_last + offsetof(Elf64_Shdr, sh_size), ~ULong(0) - 16),
  };
  Int case_number = 0;
  for (const std::vector<Byte> &b : bad) {
    SCOPED_TRACE(case_number++);
    ExpectBadFormat(b, Long(b.size()));
  }
}

TEST(DLL, ForcedUnloadReleasesOnlyOwnReferences) {
  DLL a, b;
  ASSERT_TRUE(a.load(Path(TestLib.c_str())));
  ASSERT_TRUE(b.load(Path(TestLib.c_str())));
  auto add = reinterpret_cast<AddFunc>(b.getFunc("TestLibAdd"));
  EXPECT_FALSE(a.delForce());  // b still holds it
  EXPECT_FALSE(a.loaded());
  EXPECT_EQ(add(1, 1), 2);  // still mapped: under ASan a call into unloaded code would stop here
  SetLastError(ERROR_BAD_FORMAT);
  EXPECT_TRUE(b.delForce());
  EXPECT_EQ(LastError(), ERROR_NONE);
  EXPECT_FALSE(SystemHas(TestLib.c_str()));

  // references taken by other code are theirs: they stay valid
  Ptr others[3];
  for (Ptr &h : others) ASSERT_NE(h = dlopen(TestLib.c_str(), RTLD_NOW | RTLD_LOCAL), nullptr);
  ASSERT_TRUE(a.load(Path(TestLib.c_str())));
  EXPECT_FALSE(a.delForce());
  for (Ptr h : others) {
    auto id = reinterpret_cast<IdFunc>(dlsym(h, "TestLibId"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id(), 1);
    EXPECT_EQ(dlclose(h), 0);
  }
  EXPECT_FALSE(SystemHas(TestLib.c_str()));

  // from memory, and on an empty DLL
  std::vector<Byte> data = FileBytes(TestLib.c_str());
  ASSERT_TRUE(a.loadMem(data.data(), Int(data.size())));
  EXPECT_TRUE(a.delForce());
  EXPECT_TRUE(a.delForce());
  a.del();
}

// A library from memory that stays in the process after its release keeps its in-memory file's
// number: a later library from memory must not be taken for it.
TEST(DLL, LibrariesFromMemoryNeverShareANameWithOneStillLoaded) {
  std::vector<Byte> staying = FileBytes(TestLibNoDelete.c_str()), plain = FileBytes(TestLib.c_str());
  DLL dll;
  for (Int round = 0; round < 3; round++) {
    ASSERT_TRUE(dll.loadMem(staying.data(), Int(staying.size())));
    EXPECT_EQ(CallId(dll), 2);
    EXPECT_FALSE(dll.delForce());  // marked to stay
    ASSERT_TRUE(dll.loadMem(plain.data(), Int(plain.size())));
    EXPECT_EQ(CallId(dll), 1);
    EXPECT_TRUE(dll.delForce());
  }
}

TEST(DLL, LoadReleasesThePreviousLibrary) {
  std::vector<Byte> data = FileBytes(TestLib.c_str());
  {
    DLL dll;
    ASSERT_TRUE(dll.load(Path(TestLib.c_str())));
    ASSERT_TRUE(dll.loadMem(data.data(), Int(data.size())));
    EXPECT_FALSE(SystemHas(TestLib.c_str()));
    EXPECT_EQ(CallId(dll), 1);
    ASSERT_TRUE(dll.load(Path(TestLib.c_str())));
    EXPECT_TRUE(SystemHas(TestLib.c_str()));
  }
  EXPECT_FALSE(SystemHas(TestLib.c_str()));  // the destructor released it
}
