/*
 * Talks to the world editor over local connections, one request and one reply at a time. request
 * starts a message in the connection's File, the caller appends its arguments, and exchange sends
 * it and receives the reply into that same File, so a reply must be read before the next request
 * resets it. A failed exchange closes the connection, and later calls then give empty, zero or
 * false results until connect succeeds again. connect tries several ports at once and keeps the
 * first that passes the handshake. Element lists arrive flat, and their paths are worked out here
 * from the parent ids.
 */
#include "EditorInterface.h"

#include <memory>

#include "file/File.h"
#include "image/Image.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "net/SockAddr.h"
#include "services/Time.h"
#include "string/Concat.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The least bytes one element takes in a list: three flags, two ids and two empty texts.
constexpr Long ELEMENT_MIN_BYTES = 3 + 16 + 16 + 1 + 1;

// An element's id with its place in the list. Sorted by id, these let elementFullNames find a
// parent by binary search; the index takes no part in the comparison.
struct IdAt {
  UID id;
  Int index;
};
Int CompareIdAt(const IdAt &a, const IdAt &b) { return Compare(a.id, b.id); }
Int CompareUID(const UID &a, const UID &b) { return Compare(a, b); }
}  // namespace

Bool EditorInterface::connected() {
  connection.updateState(0);
  return connection.state() == Connection::STATE_CONNECTED;
}

// One polling step, repeated by connect. False means either "not yet" or "refused"; the caller
// tells them apart by the connection's state, since a refusal closes it.
Bool EditorInterface::handshake() {
  if (!connection.updateState(0)) return false;
  File &data = connection.data;
  // The greeting goes out once per candidate, however many times this is polled.
  if (!greetingSent) {
    greetingSent = true;
    data.reset();
    data.putByte(0).putStr(NAME).putVarUInt(VERSION);
    data.pos(0);
    if (!connection.send(data)) connection.del();
  }
  if (!connection.receive(0)) return false;
  if (data.getByte() == 0 && data.ok()) {
    const Str name = data.getStr();
    if (data.ok() && name.length() == Length(NAME) && !Compare(name, NAME, true)) {
      const UInt version = data.getVarUInt();
      if (data.ok()) {
        // Judged only after the name matched, so a different program on the port is not reported
        // as a wrong version. The flag outlives the closed connection and chooses connect's
        // message.
        versionMismatch = version != VERSION;
        if (!versionMismatch) {
          // Requests are small and each waits for its reply, so they should not be held back to be
          // joined with later data.
          connection.socket().tcpNoDelay(true);
          return true;
        }
      }
    }
  }
  connection.del();
  return false;
}

// Drops the present connection first. A negative timeout takes the default; zero still gives each
// candidate one handshake step.
Bool EditorInterface::connect(Str &message, Int timeout_ms) {
  connection.del();
  const UInt start = Time.curTimeMs();
  const UInt limit = UInt(timeout_ms < 0 ? CONNECT_TIMEOUT_MS : timeout_ms);
  const std::unique_ptr<EditorInterface[]> candidates(new EditorInterface[PORTS]);
  // All ports are tried side by side, from PORT_HIGH downwards; when several answer in the same
  // round, the highest port wins.
  for (Int k = 0; k < PORTS; k++) candidates[k].connection.connect(SockAddr().setLocalhost(PORT_HIGH - k));
  for (;;) {
    for (Int k = 0; k < PORTS; k++) {
      if (candidates[k].handshake()) {
        message.clear();
        // The old connection goes to the winner's place and is closed with the candidates.
        Swap(connection, candidates[k].connection);
        return true;
      }
    }
    Bool alive = false;
    for (Int k = 0; k < PORTS && !alive; k++) alive = candidates[k].connection.state() != Connection::STATE_NONE;
    // Stops early once every candidate is closed. The unsigned difference stays right when the
    // clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (!alive || Time.curTimeMs() - start >= limit) break;
    Time.wait(1);
  }
  Bool mismatch = false;
  for (Int k = 0; k < PORTS; k++) mismatch |= candidates[k].versionMismatch;
  message = mismatch ? VERSION_MISMATCH : NOT_OPENED;
  return false;
}

// Returns the connection's own File, holding just the command byte, for arguments to be appended;
// null when not connected.
File *EditorInterface::request(Byte command) {
  if (!connected()) return nullptr;
  File &data = connection.data;
  data.reset();
  data.putByte(command);
  return &data;
}

// A reply must begin with the command it answers; on success the File stands just behind that
// byte. Any failure closes the connection, as a late reply could otherwise be taken for the next
// request's.
Bool EditorInterface::exchange(Byte command) {
  File &data = connection.data;
  data.pos(0);
  if (connection.send(data) && connection.receive(replyTimeout) && data.getByte() == command && data.ok()) return true;
  connection.del();
  return false;
}

Bool EditorInterface::replyRead(Bool ok) {
  if (!ok) connection.del();
  return ok;
}

Str &EditorInterface::dataPath(Str &path) {
  path.clear();
  if (!request(CMD_DATA_PATH) || !exchange(CMD_DATA_PATH)) return path;
  connection.data.getStr(path);
  if (!replyRead(connection.data.ok())) path.clear();
  return path;
}

Bool EditorInterface::getElements(Memp<EditorElement> elms, Bool include_removed) {
  File &data = connection.data;
  if (request(CMD_ELEMENTS) && exchange(CMD_ELEMENTS)) {
    const Byte ok = data.getByte();
    if (ok && data.ok() && readElements(elms, data)) {
      elementFullNames(elms);
      // Filtered only after the paths are computed, since a removed ancestor must still be in the
      // list to mark its descendants. Going from the end keeps the indices still to visit valid.
      if (!include_removed)
        for (Int i = elms.elms() - 1; i >= 0; i--)
          if (elms[i]->removedInPath) elms.remove(i, true);
      return true;
    }
  }
  elms.clear();
  return false;
}

UID &EditorInterface::newElement(UID &id, Byte type, const Str &name, const UID &parent) {
  id.zero();
  File *f = request(CMD_NEW_ELEMENT);
  if (!f) return id;
  f->putByte(type).putStr(name).put(parent);
  // When the exchange fails, id is still the zero set above; an id cut short is zeroed again.
  if (exchange(CMD_NEW_ELEMENT) && !replyRead(connection.data.getRaw(&id, 16))) id.zero();
  return id;
}

UID &EditorInterface::curWorld(UID &world) {
  world.zero();
  if (request(CMD_CUR_WORLD) && exchange(CMD_CUR_WORLD) && !replyRead(connection.data.getRaw(&world, 16))) world.zero();
  return world;
}

Int EditorInterface::worldValue(const UID &world) {
  if (!world.valid()) return 0;
  File *f = request(CMD_WORLD_VALUE);
  if (!f) return 0;
  f->put(world);
  if (!exchange(CMD_WORLD_VALUE)) return 0;
  const Int value = connection.data.getInt();
  return replyRead(connection.data.ok()) ? value : 0;
}

Bool EditorInterface::setAreaData(const UID &world, const VecI2 &area, const Image &heights, const UID &material) {
  if (!world.valid()) return false;
  File *f = request(CMD_AREA_MATERIAL);
  if (!f) return false;
  f->put(world);
  f->putVarInt(area.x).putVarInt(area.y).put(material);
  // If an image cannot be written, nothing is sent and the connection stays open; the next request
  // resets the half-made message.
  if (!heights.save(*f) || !exchange(CMD_AREA_MATERIAL)) return false;
  const Byte ok = connection.data.getByte();
  // An unreadable reply closes the connection, while a zero answer is a plain refusal and leaves
  // it open.
  return replyRead(connection.data.ok()) && ok;
}

Bool EditorInterface::setAreaHeight(const UID &world, const VecI2 &area, const Image &heights, const AreaMaterialMap &map,
                                    const Image *colours) {
  if (!world.valid()) return false;
  File *f = request(CMD_AREA_MATERIAL_MAP);
  if (!f) return false;
  f->put(world);
  // The byte tells the receiver whether a colour image follows the heights and the material map.
  f->putVarInt(area.x).putVarInt(area.y).putByte(colours ? 1 : 0);
  if (!heights.save(*f) || !map.save(*f) || (colours && !colours->save(*f)) || !exchange(CMD_AREA_MATERIAL_MAP)) return false;
  const Byte ok = connection.data.getByte();
  return replyRead(connection.data.ok()) && ok;
}

Bool EditorInterface::readElements(Memp<EditorElement> elms, File &f) {
  const ULong count = f.getVarUInt();
  // The count is checked against the bytes left before any memory is taken: at 37 bytes or more
  // each, 370 bytes can hold at most 10 elements, so a count of 11 is refused.
  if (!f.ok() || count > ULong(f.left()) / ELEMENT_MIN_BYTES) {
    elms.clear();
    return false;
  }
  elms.setNum(Int(count));
  for (Int i = 0; i < elms.elms() && f.ok(); i++) {
    EditorElement &e = *elms[i];
    e.type = f.getByte();
    e.removed = f.getByte();
    e.flag = f.getByte();
    f.getRaw(&e.id, 16);
    f.getRaw(&e.parentId, 16);
    f.getStr(e.name);
    f.getStr(e.text);
  }
  if (f.ok()) return true;
  elms.clear();
  return false;
}

// Walks from each element up through its parents, joining names and flags. An element with a zero
// id gets an empty name, and its path flags keep their starting values.
void EditorInterface::elementFullNames(Memp<EditorElement> elms) {
  Memc<IdAt> by_id;
  by_id.setNum(elms.elms());
  for (Int i = 0; i < elms.elms(); i++) by_id[i] = {elms[i]->id, i};
  by_id.sort(CompareIdAt);
  Memc<UID> met;
  for (Int i = elms.elms() - 1; i >= 0; i--) {
    EditorElement &e = *elms[i];
    e.fullName.clear();
    e.removedInPath = 0;
    // Starts at 1 because each step ANDs into it, while removedInPath starts at 0 and is ORed.
    e.flagInPath = 1;
    met.clear();
    for (UID id = e.id; id.valid();) {
      Int at;
      // Parent ids that lead back to an id already passed end the walk here; without this it would
      // never finish. The failed search also gives the place that keeps met sorted.
      if (met.binarySearch(&id, at, CompareUID)) break;
      met.NewAt(at) = id;
      const IdAt key{id, 0};
      // A parent that is not in the list ends the path, which then starts at the highest ancestor
      // found.
      if (!by_id.binarySearch(&key, at, CompareIdAt)) break;
      const EditorElement &found = *elms[by_id[at].index];
      // Built from the element upwards: c, then b\c, then a\b\c for c inside b inside a.
      e.fullName = e.fullName.length() ? found.name + u"\\" + e.fullName : found.name;
      e.removedInPath |= found.removed;
      e.flagInPath &= found.flag;
      id = found.parentId;
    }
  }
}
}  // namespace XN
