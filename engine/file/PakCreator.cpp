// PakCreator: the entry table from source items, and the writing of the archive with the
// workers that prepare entries ahead of the writer.
#include "file/PakCreator.h"

#include "base/Installed.h"
#include "file/FileCalls.h"
#include "file/FindFile.h"
#include "file/FullPath.h"
#include "memory/MemoryStatus.h"
#include "platform/CPU.h"
#include "platform/PathSplit.h"
#include "base/Atomic.h"

namespace XN {
namespace {
constinit Installed<PakCreateCalls> CreateCalls;
constexpr Long PakWorkerOverhead = 20971520;  // charged once per worker besides the codec
constexpr Long PakBudgetCap = 0x7FFFFFFF;
constexpr Int PakScratchBlock = 65536;
// The largest entry a worker compresses ahead into memory; the writer compresses larger ones
// straight into the archive.
constexpr Long PakAheadMost = 16 << 20;
// Written bytes are handed to the disk in steps of this size while the writing goes on.
constexpr Long PakWriteBackStep = 8 << 20;

Byte PakKindFlags(Int kind) {
  return kind == FILE_KIND_FOLDER ? PAK_FILE_FOLDER : kind == FILE_KIND_ALT_FILE ? PAK_FILE_ALT_FILE : 0;
}
Bool PakFolderKind(Int kind) { return kind == FILE_KIND_DRIVE || kind == FILE_KIND_FOLDER; }
Str PakCantWriteDataMessage(const Str &name) {
  return Str(u"Can't write data to:\n\"") + name + u"\".\nPlease verify you have enough free disk space.";
}
}  // namespace

ULong PakCreateCalls::availableMemory() {
  MemStats stats;
  return MemoryStatus(stats) ? stats.avail_phys : 0;
}
Int PakCreateCalls::processorThreads() { return Int(Cpu.threads); }
void PakCreateCalls::charged(Long) {}
PakCreateCalls &PakCreateCallsUsed() { return CreateCalls.used(); }
void PakCreateCallsSet(PakCreateCalls *calls) { CreateCalls.use(calls); }

Bool PakProgress::wantStop(Str *error) const {
  if (!stop.load()) return false;
  if (error) *error = u"Stopped on user request";
  return true;
}

Str PakCantWriteMessage(const Str &name) {
  Str folder = MakeFullPath(PathParent(name), FULL_PATH_CURRENT);
  return Str(u"Can't write to:\n\"") + name + u"\".\nPath:\n\"" + folder + u"\"\n" +
         (FileExistsOnDisk(folder) ? u"does exist, perhaps there's no permission." : u"does not exist.");
}

PakCreator::PakCreator(Pak &pak, UInt flags, Cipher *source_cipher, COMPRESS_TYPE compression, Int level, Str *error,
                       PakProgress *progress)
    : flags_(flags & PAK_NO_FILE ? flags | PAK_NO_DATA : flags),
      progress_(progress),
      error_(error),
      pak_(pak),
      source_cipher_(source_cipher),
      compression_(flags_ & PAK_NO_DATA ? COMPRESS_NONE : compression),
      level_(level) {
  if (progress_) progress_->progress = 0;
  if (error_) error_->clear();
}

PakCreator::~PakCreator() {
  AtomicSet(failed_, 1);  // workers still waiting for memory give up
  wakeAll();
  pool_.del();
}

Bool PakCreator::stopped() { return progress_ && progress_->wantStop(error_); }
Bool PakCreator::stopRequested() const { return progress_ && progress_->stop.load(); }

Bool PakCreator::usable() {
  if (compression_ != COMPRESS_LZHAM) return true;
  if (error_) *error_ = u"Compression method LZHAM is not available";
  return false;
}

// Entry sizes are 32-bit: a larger source would be written as an entry that cannot be read.
Bool PakCreator::checkSize(Long size, const Str &name) {
  if (size <= CompressMaxSize) return true;
  if (error_) *error_ = Str(u"File is too large for a Pak (4 GiB or more):\n\"") + name + u"\"";
  return false;
}

Bool PakCreator::addEntry(const PakSourceItem &item, Int parent) {
  PakCreateEntry &e = entries_.New();
  e.index = entries_.elms() - 1;
  e.file.parent = parent;
  e.source = item.source;
  e.name = item.name;
  if (item.source == PAK_SOURCE_DISK) {
    if (!checkSize(item.info.size, item.path)) return false;
    e.source_path = item.path;
    e.file.data_size = e.file.data_size_compressed = UInt(item.info.size);
    e.file.modify_time_utc = item.info.write_time;
    e.file.flags = PakKindFlags(item.info.type);
    return true;
  }
  const PakTreeNode &node = *item.node;
  e.file.modify_time_utc = node.modify_time_utc;
  e.file.flags = PakKindFlags(node.type);
  if (!node.present) {
    e.file.flags |= PAK_FILE_REMOVED;
    return true;
  }
  Long size = 0, stored = 0;
  if (node.data) {
    e.node_data = node.data;
    if (!node.data->pos(0)) return true;
    stored = node.data->size();
    size = node.compressed ? DecompressedSize(*node.data) : stored;
  } else if (node.data_name.length()) {
    e.source_path = node.data_name;
    FileInfo info;
    if (!info.get(node.data_name)) return true;
    e.file.flags = PakKindFlags(info.type);
    stored = info.size;
    File f;
    size = !node.compressed ? stored : f.read(node.data_name) ? DecompressedSize(f) : 0;
    if (size > 0 && !node.modify_time_utc.valid()) e.file.modify_time_utc = info.write_time;
  }
  if (!checkSize(stored, sourceName(e.index))) return false;
  if (size <= 0) return true;
  e.file.data_size = UInt(size);
  e.file.data_size_compressed = UInt(stored);
  e.file.data_hash = node.data_hash;
  if (node.compressed) e.file.flags |= PAK_FILE_COMPRESSED;
  if (!node.compress) e.file.flags |= PAK_FILE_NO_COMPRESS;
  return true;
}

// Entries for every item of the level under parent, then the levels below each, so every
// level's entries are contiguous and come after their parent.
Bool PakCreator::addLevel(const PakSourceItems &level, Int parent) {
  Int first = entries_.elms();
  if (parent != -1) {
    entries_[parent].file.first_child = first;
    entries_[parent].file.children_num = level.items.elms();
  }
  for (const PakSourceItem &item : level.items)
    if (!addEntry(item, parent)) return false;
  for (Int k = 0; k < level.items.elms(); k++)
    if (!addChildren(level.items[k], first + k)) return false;
  return true;
}

Bool PakCreator::addChildren(const PakSourceItem &item, Int index) {
  PakSourceItems level;
  level.filter = filter_;
  if (item.source == PAK_SOURCE_DISK) {
    // As in a folder copy, a linked folder is left out: a link to the folder itself or above
    // would nest it without end, one elsewhere would bring in what lies outside the source.
    if (PakFolderKind(item.info.type))
      for (FindFile find(item.path); find.next();)
        if (!(find.type == FILE_KIND_FOLDER && find.symbolicLink())) level.addDisk(find.pathName(), find);
  } else if (item.node->present) {
    for (const PakTreeNode *child : item.node->children) level.addNode(*child);
  }
  level.sortUnique();
  return addLevel(level, index);
}

Bool PakCreator::addRoots(PakSourceItems &roots) {
  filter_ = roots.filter;
  roots.sortUnique();
  if (flags_ & PAK_SHORTEN && roots.items.elms() == 1) {
    const PakSourceItem &only = roots.items[0];
    if (PakFolderKind(only.source == PAK_SOURCE_DISK ? only.info.type : only.node->type)) return addChildren(only, -1);
  }
  return addLevel(roots, -1);
}

Str PakCreator::sourceName(Int i) const {
  const PakCreateEntry &e = entries_[i];
  if (e.source_path.length()) return e.source_path;
  if (i < pak_.files_.elms()) return pak_.fullName(i);
  Str name = e.name;  // before the table exists
  for (Int p = e.file.parent; p >= 0; p = entries_[p].file.parent) name = entries_[p].name + u"\\" + name;
  return name;
}

// The table: names in entry order, each followed by a 0 unit; data offsets as sums of the
// stored sizes before each entry.
void PakCreator::fillPak(const Str &name, Cipher *cipher) {
  pak_.del();
  Long units = 0;
  for (Int i = 0; i < entries_.elms(); i++) units += entries_[i].name.length() + 1;
  pak_.names_.setNum(Int(units));
  pak_.files_.setNum(entries_.elms());
  Char *at = pak_.names_.data();
  Long offset = 0;
  for (Int i = 0; i < entries_.elms(); i++) {
    const PakCreateEntry &e = entries_[i];
    PakFile &f = pak_.files_[i];
    f = e.file;
    f.name = at;
    for (Int k = 0; k < e.name.length(); k++) *at++ = e.name[k];
    *at++ = 0;
    f.data_offset = offset;
    offset += f.data_size_compressed;
    if (f.parent == -1) pak_.root_count_++;
  }
  pak_.per_entry_cipher_ = true;
  pak_.source_kind_ = FILE_STORAGE_DISK;
  pak_.cipher_offset_ = 0;
  pak_.cipher_ = cipher;
  pak_.path_ = name;
}

// The header goes through memory so that it is enciphered from offset 0 while the archive File
// itself has no cipher: every entry is enciphered as a stream of its own.
Bool PakCreator::writeHeader(Cipher *cipher) {
  File head;
  if (!head.writeMem(PakScratchBlock) || !pak_.saveHeader(head) || !head.pos(0)) return false;
  return cipher ? head.copyEncrypt(*cipher, archive()) : head.copyTo(archive());
}

Bool PakCreator::create(const Str &name, Cipher *cipher) {
  if (stopped()) return false;
  fillPak(name, cipher);
  if (stopped()) return false;
  if (!(flags_ & PAK_NO_FILE)) {
    if (!name.length()) return failWith(u"Pak name was not specified");
    if (!target_.begin(name)) return failWith(PakCantWriteMessage(name));
    if (!writeHeader(cipher) || !archive().flushOK()) return failWith(PakCantWriteDataMessage(name));
    data_area_ = archive().pos();
    pak_.data_area_ = data_area_;
  }
  if (!(flags_ & PAK_NO_DATA) || flags_ & PAK_SET_HASH) {
    if (compression_ != COMPRESS_NONE) startPool();
    else buffers_.New();
    if (!writeAll(cipher)) return false;
  }
  return finish(name, cipher);
}

void PakCreator::report(Long budget) { PakCreateCallsUsed().charged(budget_start_ - budget); }

void PakCreator::startPool() {
  PakCreateCalls &calls = PakCreateCallsUsed();
  Long need = CompressionMemUsage(compression_, level_);
  ULong available = calls.availableMemory();
  budget_start_ = available < ULong(PakBudgetCap) ? Long(available) : PakBudgetCap;
  Long threads = budget_start_ / (need + PakWorkerOverhead), cpu = calls.processorThreads();
  if (threads > cpu) threads = cpu;
  if (threads < 1) threads = 1;
  buffers_.setNum(Int(threads));
  budget_ = budget_start_ - threads * need;
  report(budget_);
  pool_.create(true, Int(threads));
  for (Int i = 0; i < entries_.elms(); i++) pool_.queue(&entries_[i], ProcessJob, this);
}

void PakCreator::ProcessJob(Ptr data, Ptr user, Int thread_index) {
  PakCreator &creator = *static_cast<PakCreator *>(user);
  creator.processFile(static_cast<PakCreateEntry *>(data)->index, creator.buffers_[thread_index]);
}

void PakCreator::wakeAll() {
  for (Int i = 0; i < buffers_.elms(); i++) buffers_[i].wake.on();
}

void PakCreator::giveBack(Long bytes) {
  report(AtomicAdd(budget_, bytes) + bytes);
  wakeAll();
}

void PakCreator::markDone(PakCreateEntry &entry) {
  AtomicSet(entry.done, 1);
  done_.on();
}

// The entry the writer waits for may overdraw the budget, so the writer never waits on memory;
// any other waits until the memory is there or the creation has failed.
Bool PakCreator::reserve(Int i, Long need, PakWorkerBuffer &buffer) {
  for (;;) {
    if (AtomicGet(current_) == i) {
      report(AtomicSub(budget_, need) - need);
      return true;
    }
    Long budget = AtomicGet(budget_);
    if (budget >= need) {
      if (AtomicCAS(budget_, budget, budget - need)) {
        report(budget - need);
        return true;
      }
      continue;
    }
    buffer.wake.wait();
    if (AtomicGet(failed_)) return false;
  }
}

File *PakCreator::openSource(PakCreateEntry &e, File &reader) {
  File *f = &reader;
  if (e.processed.size() > 0) f = &e.processed;
  else if (e.source == PAK_SOURCE_DISK) {
    if (!reader.read(e.source_path, source_cipher_)) return nullptr;
  } else if (e.node_data) {
    f = e.node_data;
  } else if (!reader.read(e.source_path)) {
    return nullptr;
  }
  return f->pos(0) ? f : nullptr;
}

// Hashes and compresses one entry ahead of the writer.
void PakCreator::processFile(Int i, PakWorkerBuffer &buffer) {
  PakCreateEntry &e = entries_[i];
  PakFile &f = e.file;
  if (!f.data_size) return;
  Bool hash = flags_ & PAK_SET_HASH && !f.data_hash;
  Bool compress = compressible(e) && f.data_size <= PakAheadMost;
  if (AtomicGet(failed_) || stopRequested() || (!hash && !compress)) return markDone(e);
  Long need = compress ? Long(f.data_size) : 0;  // hashing reads the data as a stream
  if (!reserve(i, need, buffer)) return markDone(e);
  File *src = openSource(e, buffer.source);
  if (!src) {
    buffer.error = Str(u"Can't open file:\n\"") + sourceName(i) + u"\"";
    AtomicSet(failed_, 1);
    giveBack(need);
    return markDone(e);
  }
  if (hash) {
    UInt h = f.flags & PAK_FILE_COMPRESSED ? ArchiveDataHash(*src, f.data_size) : src->xxHash32();
    if (h) {
      f.data_hash = h;
      AtomicSet(header_changed_, 1);
    }
    src->pos(0);
  }
  // A source that changed size since it was listed stays as it is, so the writer reports it.
  if (!compress || src->size() != f.data_size) {
    giveBack(need);
    return markDone(e);
  }
  e.processed.writeMem(PakScratchBlock);
  Long packed = 0;
  if (ArchiveCompress(*src, e.processed, compression_, level_, buffers_.elms() == 1) && e.processed.size() < f.data_size) {
    packed = e.processed.size();
    f.flags |= PAK_FILE_COMPRESSED;
    f.data_size_compressed = UInt(packed);
    AtomicSet(header_changed_, 1);
    AtomicSet(offsets_changed_, 1);
  } else {
    e.processed.del();
  }
  giveBack(need - packed);
  markDone(e);
}

Bool PakCreator::compressible(const PakCreateEntry &e) const {
  const PakFile &f = e.file;
  return compression_ != COMPRESS_NONE && !(f.flags & (PAK_FILE_COMPRESSED | PAK_FILE_NO_COMPRESS)) &&
         ShouldCompressFileType(PathExtension(e.name)) && f.data_size >= 5;
}

Str PakCreator::storeMessage(Int i) const {
  return Str(u"Can't store:\n\"") + sourceName(i) + u"\"\nin:\n\"" + pak_.path_ +
         u"\".\nPlease verify that source is readable, and you have enough free disk space.";
}

// Compresses an entry too large for the workers straight into the archive at its position, its
// cipher starting there. False when that fails or the result is not smaller than the data: the
// data is then stored as it is over what the attempt wrote (the finish cuts what lies beyond).
Bool PakCreator::packInPlace(PakCreateEntry &e, File &src, Cipher *cipher) {
  Long start = archive().pos();
  archive().cipherHere(cipher);
  Bool packed = ArchiveCompress(src, archive(), compression_, level_, buffers_.elms() == 1) &&
                archive().pos() - start < Long(e.file.data_size);
  archive().cipherHere(nullptr);
  if (!packed) return false;
  e.file.flags |= PAK_FILE_COMPRESSED;
  e.file.data_size_compressed = UInt(archive().pos() - start);
  AtomicSet(header_changed_, 1);
  AtomicSet(offsets_changed_, 1);
  return true;
}

Bool PakCreator::writeEntry(Int i, Cipher *cipher, File &reader) {
  PakCreateEntry &e = entries_[i];
  File *src = openSource(e, reader);
  if (!src) return failWith(Str(u"Can't open file:\n\"") + sourceName(i) + u"\"");
  if (compressible(e) && e.file.data_size > PakAheadMost && src->size() == e.file.data_size) {
    Long start = archive().pos();
    if (packInPlace(e, *src, cipher)) return true;
    if (!archive().pos(start) || !src->pos(0)) return failWith(storeMessage(i));
  }
  if (!(e.file.flags & PAK_FILE_COMPRESSED) && e.file.data_size != e.file.data_size_compressed)
    return failWith(Str(u"File is not compressed but its 'data_size' != 'data_size_compressed':\n\"") + sourceName(i) + u"\"");
  if (src->size() != e.file.data_size_compressed)
    return failWith(Str(u"'data_size_compressed' doesn't match file size:\n\"") + sourceName(i) + u"\"");
  if (!(cipher ? src->copyEncrypt(*cipher, archive()) : src->copyTo(archive()))) return failWith(storeMessage(i));
  if (Long held = e.processed.size()) {
    e.processed.del();
    giveBack(held);
  }
  return true;
}

// Every entry in table order: waits for the workers' preparation, then copies its bytes.
Bool PakCreator::writeAll(Cipher *cipher) {
  Long total = 0, written = 0;
  for (Int i = 0; i < entries_.elms(); i++) total += entries_[i].file.data_size;
  File reader;
  Long handed = 0;  // where the archive was last handed to the disk
  for (Int i = 0; i < entries_.elms(); i++) {
    if (stopped()) return fail();
    PakCreateEntry &e = entries_[i];
    PakFile &f = pak_.files_[i];
    if (AtomicGet(offsets_changed_) && archive().storage() != FILE_STORAGE_NONE) f.data_offset = archive().pos() - data_area_;
    if (!e.file.data_size) continue;
    AtomicSet(current_, i);
    if (pool_.threads()) {
      wakeAll();
      while (!AtomicGet(e.done)) done_.wait();
    } else {
      processFile(i, buffers_[0]);
    }
    if (AtomicGet(failed_)) return workerFailure();
    if (!(flags_ & PAK_NO_DATA)) {
      if (stopped()) return fail();
      if (!writeEntry(i, cipher, reader)) return false;
      // The disk writes what came so far while later entries are read, so the sync at the end
      // has little left to wait for.
      if (archive().pos() - handed >= PakWriteBackStep && archive().flush()) {
        FileCallsUsed().writeBack(archive().descriptor());
        handed = archive().pos();
      }
    }
    f.flags = e.file.flags;
    f.data_size_compressed = e.file.data_size_compressed;
    f.data_hash = e.file.data_hash;
    written += e.file.data_size;
    if (progress_) progress_->progress = total ? Flt(Dbl(written) / Dbl(total)) : 0.0f;
  }
  return true;
}

// The header again when entries were compressed, the archive cut where its data ends, the
// bytes flushed to the disk, and the rename over the target.
Bool PakCreator::finish(const Str &name, Cipher *cipher) {
  File &f = archive();
  if (f.storage() == FILE_STORAGE_NONE) return true;
  if (!f.flushOK()) return failWith(PakCantWriteDataMessage(name));
  if (AtomicGet(header_changed_)) {
    Long end = f.pos();
    if (!f.pos(0) || !writeHeader(cipher) || !f.pos(end)) return failWith(PakCantWriteDataMessage(name));
  }
  // An entry stored as it is after a compression that came out larger can leave bytes past the end.
  if (f.size() > f.pos() && !f.truncate()) return failWith(PakCantWriteDataMessage(name));
  if (!f.sync()) return failWith(PakCantWriteDataMessage(name));
  if (!target_.commit()) return failWith(PakCantWriteMessage(name));
  return true;
}

Bool PakCreator::fail() {
  AtomicSet(failed_, 1);
  wakeAll();
  pool_.del();
  target_.cancel();
  return false;
}

Bool PakCreator::failWith(const Str &message) {
  fail();
  if (error_) *error_ = message;
  return false;
}

// The message of the last worker that has one, read once every worker has ended.
Bool PakCreator::workerFailure() {
  fail();
  for (Int i = buffers_.elms(); i--;)
    if (buffers_[i].error.length()) {
      if (error_) *error_ = buffers_[i].error;
      break;
    }
  return false;
}
}  // namespace XN
