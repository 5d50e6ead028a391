/*
 * Rebuilds a module graph from a file in two passes. The constructor first creates each module and
 * enters it in the map under its name, then links the modules by looking up their saved source
 * names. Linking has to wait, because a record may name a module that comes later in the file.
 */
#include "NoiseReader.h"

#include "NoiseCreate.h"
#include "NoiseFileForm.h"
#include "services/ErrorExit.h"
#include "file/File.h"

namespace noise {
namespace {
constexpr const char *ReaderFile = "noise/Source/NoiseReader";
}  // namespace

NoiseReader::NoiseReader(XN::File &f, ModuleMap &modules) : mFile(f) {
  if (f.getByte() != GraphFileVersion) Fatal("Input file has wrong version", NOISE_AT(ReaderFile));
  XN::Int count = GetCount(f, MinRecordBytes, NOISE_AT(ReaderFile));
  for (XN::Int i = 0; i < count; i++) {
    readModule(modules);
    if (!f.ok()) Fatal("Input file is damaged", NOISE_AT(ReaderFile));
  }
  modules.lock();
  for (XN::Int i = 0; i < modules.elms(); i++) linkModule(*modules[i], modules);
  modules.unlock();
}

void NoiseReader::readModule(ModuleMap &modules) {
  XN::UInt type = XN::UInt(mFile.getInt()) & 0xFFFF;
  Module *module = CreateModule(type);
  if (!module) Fatal("Invalid module type ID", NOISE_AT(ReaderFile));
  if (module->getType() != type) Fatal("", NOISE_AT(ReaderFile));
  module->read(mFile);
  ModuleOverload &entry = *modules.get(module->mName);
  // A repeated name replaces the earlier module, which is deleted only if this reader created it;
  // one that was in the map beforehand is left alive.
  for (XN::Int i = 0; entry.module && i < mCreated.elms(); i++)
    if (mCreated[i] == entry.module) {
      delete entry.module;
      mCreated.remove(i);
      break;
    }
  mCreated.add(module);
  entry.module = module;
  entry.name = module->mName;
  // Type ids start at 1, the table at 0.
  entry.typeName = TypeNames[type - 1];
}

void NoiseReader::linkModule(ModuleOverload &entry, ModuleMap &modules) {
  if (entry.name.length() < MinNameLength) XN::ErrorExit("ERROR LOADING MODULE");
  Module *module = entry.module;
  if (!module) return;
  // A name that the map lacks leaves its slot unset.
  for (XN::Int i = 0; i < module->mSourceNames.elms(); i++)
    if (const ModuleOverload *source = modules.find(module->mSourceNames[i])) module->setSourceModule(XN::UInt(i), source->module);
  // The control module's name is stored apart from the source names and fills the third slot.
  if (auto *selector = dynamic_cast<TripleSourceModuleBase *>(module))
    if (const ModuleOverload *control = modules.find(selector->mControlModuleName)) module->setSourceModule(2, control->module);
}
}  // namespace noise
