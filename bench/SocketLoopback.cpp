// 64 MiB through a TCP pair over ::1, sent in 64 KiB pieces by one thread and received by
// another: Socket::send and Socket::receive against plain send(2) and recv(2) on the same kind
// of pair (both blocking). Each iteration moves the whole 64 MiB.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <thread>
#include <vector>

#include "net/SockAddr.h"
#include "net/Socket.h"

using namespace XN;

namespace {
constexpr Long Total = 64 << 20;
constexpr Int Piece = 64 << 10;

// A connected blocking pair over ::1 (false when the loopback cannot be used).
Bool MakePair(Socket &client, Socket &server) {
  Socket listener;
  SockAddr at, peer;
  if (!listener.createTcp(true) || !listener.bind(SockAddr().setLocalhost(0)) || !listener.listen()) return false;
  at = listener.addr();
  return client.createTcp(at) && client.connect(at, 10000) == 1 && listener.accept(server, peer) &&
         client.block(true) && server.block(true);
}

// send(data, size) and receive(data, size) give bytes moved, or 0 or less to stop.
template <typename Send, typename Receive> void Transfer(benchmark::State &state, Send send, Receive receive) {
  Socket client, server;
  if (!MakePair(client, server)) {
    state.SkipWithError("no TCP pair over ::1");
    return;
  }
  std::vector<Byte> out(Piece, 0x5A), in(Piece);
  for (auto _ : state) {
    std::thread sender([&] {
      for (Long sent = 0; sent < Total;) {
        const Long n = send(client, out.data(), Int(Total - sent < Piece ? Total - sent : Piece));
        if (n <= 0) return;
        sent += n;
      }
    });
    Long received = 0;
    while (received < Total) {
      const Long n = receive(server, in.data(), Piece);
      if (n <= 0) break;
      received += n;
    }
    sender.join();
    if (received != Total) {
      state.SkipWithError("the pair stopped early");
      break;
    }
    benchmark::DoNotOptimize(in.data());
  }
  state.SetBytesProcessed(state.iterations() * Total);
}

void SocketSendReceive(benchmark::State &state) {
  Transfer(
      state, [](Socket &s, const Byte *data, Int size) { return Long(s.send(data, size)); },
      [](Socket &s, Byte *data, Int size) { return Long(s.receive(data, size)); });
}

void PlainSendRecv(benchmark::State &state) {
  Transfer(
      state, [](Socket &s, const Byte *data, Int size) { return Long(::send(s.handle(), data, size_t(size), 0)); },
      [](Socket &s, Byte *data, Int size) { return Long(::recv(s.handle(), data, size_t(size), 0)); });
}
}  // namespace

BENCHMARK(PlainSendRecv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SocketSendReceive)->Unit(benchmark::kMillisecond)->UseRealTime();
