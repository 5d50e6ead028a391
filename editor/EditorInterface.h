#pragma once
// EditorInterface: the editor's client of the world editor's network interface. The world
// editor, with its option "Allow Incoming Connections" on, listens on one of the local TCP ports
// 65535 down to 65408 of the IPv6 loopback. connect opens a candidate connection to each at once
// and the first whose handshake completes in scan order (highest port first on each pass) wins.
// The handshake after the greetings is a message of byte 0, the interface name as a File string
// and the version as a var-uint; the world editor answers the same with its version.
//
// Then each command is one message starting with its byte; the reply starts with the same byte.
// Before each command the connection is checked (updateState); a command whose send or receive
// fails, whose reply starts with another byte or is cut short drops the connection and returns
// its failure value (an empty Str, the zero UID, 0 or false). Integers are little-endian, UIDs
// 16 bytes, images engine image files (Image::save).
//
// Trust: any local process that listens on those ports and speaks the handshake is taken for
// the world editor, and the connection's cipher only obscures (its keys cross in clear). Nothing
// secret goes over the link.
//
// Main thread only: every command blocks until its reply comes or replyTimeout passes.
#include "AreaMaterialMap.h"
#include "EditorElement.h"
#include "base/Types.h"
#include "math/Vec2.h"
#include "memory/Memp.h"
#include "net/Connection.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
class File;
class Image;

class EditorInterface {
 public:
  static constexpr CChar8 *NAME = "Orvane Editor Network Interface";
  static constexpr UInt VERSION = 21;
  static constexpr Int PORT_HIGH = 65535, PORTS = 128;  // ports PORT_HIGH down to PORT_HIGH - 127
  static constexpr Int REPLY_TIMEOUT_MS = 60000;
  static constexpr Int CONNECT_TIMEOUT_MS = 1000;  // connect's time-out when given a negative one
  enum COMMAND : Byte {
    CMD_DATA_PATH = 4,
    CMD_ELEMENTS = 5,
    CMD_NEW_ELEMENT = 12,
    CMD_CUR_WORLD = 19,
    CMD_WORLD_VALUE = 22,
    CMD_AREA_MATERIAL = 27,
    CMD_AREA_MATERIAL_MAP = 33,
  };
  static constexpr CChar8 *NOT_OPENED =
      "Orvane Editor does not appears to be opened.\nPlease open Orvane Editor and enable option \"Allow Incoming Connections\".";
  static constexpr CChar8 *VERSION_MISMATCH =
      "This Application version is not compatible with the opened Orvane Editor version.\nPlease upgrade your software.";

  Connection connection;
  Bool greetingSent = false;
  Bool versionMismatch = false;
  // How long a command waits for its reply; lower it where a silent peer must not hold a minute.
  Int replyTimeout = REPLY_TIMEOUT_MS;

  // Drops the current connection and looks for the world editor for up to timeout_ms (below 0:
  // CONNECT_TIMEOUT_MS). True when found (message emptied); else message tells why.
  Bool connect(Str &message, Int timeout_ms = -1);
  // One step of the handshake on this connection; true when it has completed with version 21.
  Bool handshake();
  // Whether the connection is up (checked with updateState).
  Bool connected();

  // Command 4: the project's data path.
  Str &dataPath(Str &path);
  // Command 5: the project's elements with their full names, without those removed (in
  // themselves or an ancestor) unless include_removed. False with the list empty when the world
  // editor answered "not ok" or sent a list that cannot be read; the connection stays.
  Bool getElements(Memp<EditorElement> elms, Bool include_removed = false);
  // Command 12: creates an element; its new id.
  UID &newElement(UID &id, Byte type, const Str &name, const UID &parent);
  // Command 19: the world open in the world editor; zero when none.
  UID &curWorld(UID &world);
  // Command 22: the world's area resolution; 0 (nothing sent) for the zero world.
  Int worldValue(const UID &world);
  // Command 27: an area's heights with one material; false (nothing sent) for the zero world.
  Bool setAreaData(const UID &world, const VecI2 &area, const Image &heights, const UID &material);
  // Command 33: an area's heights with a material map and, when given, colours; false (nothing
  // sent) for the zero world.
  Bool setAreaHeight(const UID &world, const VecI2 &area, const Image &heights, const AreaMaterialMap &map,
                     const Image *colours = nullptr);

  // An element list: var-uint count, then per element type, removed, flag, id, parent id, name
  // and text. False with elms empty when f's bytes do not hold it; a count beyond what the bytes
  // could hold is refused before anything is made.
  static Bool readElements(Memp<EditorElement> elms, File &f);
  // Fills every element's full name and path flags by walking its parent chain. The chain is
  // looked up in a copy of the ids sorted by id (the list may come in any order) and stops at
  // an id not in the list or met before in the same walk.
  static void elementFullNames(Memp<EditorElement> elms);

 private:
  // The connection's data emptied and the command byte written: the request to add to; null
  // (the command fails) when the connection is not up.
  File *request(Byte command);
  // Sends the request and receives the reply; true with data after the echoed byte. Otherwise
  // the connection is dropped.
  Bool exchange(Byte command);
  // The reply was read whole; otherwise the connection is dropped. ok.
  Bool replyRead(Bool ok);
};
}  // namespace XN
