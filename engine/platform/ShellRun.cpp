/*
 * Run turns a target into an argument list and a start folder, and Spawn launches that list with
 * posix_spawnp. Addresses take a short way out; files are resolved to an absolute path and checked
 * first. Each started process id goes to ReapLater, and ReapEnded runs at the start of the next
 * call.
 */
#include "platform/ShellRun.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/DataPath.h"
#include "memory/Memc.h"
#include "platform/AddressChecks.h"
#include "platform/CommandArgs.h"
#include "platform/PathSplit.h"
#include "platform/SpawnSupport.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/Utf8.h"

extern char **environ;

namespace XN {
namespace {
// Starts argv[0] (looked up on PATH when it has no '/') in folder (none when empty).
Bool Spawn(const Memc<Str8> &argv, const Str8 &folder) {
  Memc<Char8 *> pointers;
  // The pointers refer to the strings in argv, which must stay unchanged until the spawn is done.
  SpawnPointers(argv, pointers);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions)) return false;
  Bool ok = !folder.length() || !posix_spawn_file_actions_addchdir_np(&actions, folder);
  pid_t pid;
  // The posix_spawn calls return 0 on success, hence the negations; pid is only used when ok
  // holds.
  ok = ok && !posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (ok) ReapLater(pid);
  return ok;
}
}  // namespace

Bool Run(const Str &target, const Str &params, Bool, Bool as_admin) {
  ReapEnded();
  if (!target.length()) return true;
  Memc<Str8> argv;
  if (HasURLScheme(target)) {
    argv.add("xdg-open");
    argv.add(UTF8(target));
    return Spawn(argv, Str8());
  }
  Str path = IsFullPath(target) || !DataPath().length() ? target : DataPath() + target;
  Str8 file = UnixPathUTF8(path);
  struct stat st;
  if (!file.length() || stat(file, &st)) return false;
  // The program starts in the target's folder, so a relative target is made absolute first.
  if (file[0] != '/') {
    Char8 cwd[4096];
    if (!getcwd(cwd, sizeof(cwd))) return false;
    file = Str8(cwd) + "/" + file;
  }
  Str8 folder = UnixPathUTF8(PathParent(FromUTF8(file), -1));
  // The order builds the command from the outside in: "pkexec", then "xdg-open" if needed, then
  // the file.
  if (as_admin) argv.add("pkexec");
  // Any one execute bit is enough. Folders carry such bits too, so the regular-file test sends
  // them to "xdg-open".
  Bool program = S_ISREG(st.st_mode) && (st.st_mode & 0111);
  if (!program) argv.add("xdg-open");
  argv.add(file);
  if (program) {
    Memc<Str> args;
    SplitCommandArgs(params, args);
    for (const Str &arg : args) argv.add(UTF8(arg));
  }
  return Spawn(argv, folder);
}
}  // namespace XN
