#pragma once
// Where the registry keeps its keys: one folder per key and one store file ("@values", in the
// form of RegistryFormat.h) holding the key's own values.
//
// The roots are folders: with XN_REGISTRY_DIR set (tests), its sub-folders "classes", "user",
// "machine" and "users" for roots 0 to 3; otherwise roots 0, 1 and 3 under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) in "kelvor/registry/<root>", and root 2
// (machine-wide) in "/etc/xdg/kelvor/registry", which only root may write. Below a root each key
// name becomes one folder named by its lower-case UTF-8 bytes, every byte other than a-z, 0-9,
// '_', '-' and a '.' that does not come first written as %XX, so keys compare without case and
// no key name can leave its root. Main thread.
#include "base/Types.h"
#include "string/Str8.h"

namespace XN {
class Str;
template <typename T> class Memc;
struct RegStoredValue;

struct RegKeyPlace {
  Str8 folder, file;  // the key's folder and its store file
  UInt folder_mode = 0700, file_mode = 0600;
};

// The place of a key (the text before a value name, separators '/' or '\'; empty for the root
// key). False for a root outside 0..3, a key over RegKeyLimit characters, an empty name between
// separators, a name over 255 bytes in its folder form, or no configuration folder.
Bool RegKeyPlaceOf(Int root, const Str &key, RegKeyPlace &place);

enum REG_LOAD : Byte {
  REG_LOAD_OK,       // read (values may be empty)
  REG_LOAD_MISSING,  // no store file: the key has no values
  REG_LOAD_BAD,      // a store file that cannot be read or is not a store file
};
// Reads the values of the key's store file (values empty unless REG_LOAD_OK).
REG_LOAD RegLoadKey(const RegKeyPlace &place, Memc<RegStoredValue> &values);
// Makes the key's folders and replaces its store file with the values.
Bool RegSaveKey(const RegKeyPlace &place, const Memc<RegStoredValue> &values);
}  // namespace XN
