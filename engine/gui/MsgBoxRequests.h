#pragma once
// The GUI's queue of message-box requests: any thread may ask for a box (title, text, text
// style); the GUI takes the waiting requests on its own thread and shows them. A request equal
// to one already waiting (same title and text, compared case-sensitively, and the same style) is
// not added again. The queue has its own lock, so a request never waits for the GUI's work.
// GUI.update takes the waiting requests and shows them as message boxes.
#include "memory/Memc.h"
#include "string/Str.h"
#include "thread/SyncLock.h"

namespace XN {
class TextStyle;

struct MsgBoxRequest {
  Str title, text;
  const TextStyle *style = nullptr;  // not owned; null for the default style
};

class MsgBoxRequestsClass {
 public:
  // Adds the request unless an equal one is waiting. Any thread.
  void add(const Str &title, const Str &text, const TextStyle *style = nullptr);
  // Moves the waiting requests, in the order they came, into out (emptied first).
  void take(Memc<MsgBoxRequest> &out);
  Int waiting();

 private:
  SyncLock lock_;
  Memc<MsgBoxRequest> requests_;
};
extern MsgBoxRequestsClass MsgBoxRequests;
}  // namespace XN
