// Messages of 1 MiB and 64 MiB through the enciphered Connection over ::1, each way, against a
// plain loopback TCP copy of the same number of bytes (blocking send(2) and recv(2) in 64 KiB
// pieces, one thread each side): BM_Plain/<bytes> is the yardstick of BM_ConnectionSend/<bytes>
// and BM_ConnectionReceive/<bytes>. The far end of the connection is a plain socket: it reads
// the client's greeting, answers with an all-zero key (so the shared key is the client's own)
// and either discards what the client sends or sends a frame enciphered once before timing. A
// frame is exactly <bytes> long (size prefix included), a multiple of the cipher's 16-byte
// period, so the same enciphered frame is right at every repetition. One message goes before
// the timing, as a connection's first does in use: it allocates the memory the later ones reuse.
//
// BM_Cipher1 enciphers 1 MiB in place against BM_Memcpy of 1 MiB.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <cstring>
#include <thread>
#include <vector>

#include "file/File.h"
#include "hash/Cipher.h"
#include "net/Connection.h"
#include "net/SockAddr.h"
#include "net/Socket.h"

using namespace XN;

namespace {
constexpr Int Piece = 64 << 10;

// Blocking transfers of exactly n bytes; false when the socket stops first.
Bool SendAll(Socket &s, const Byte *data, Long n) {
  for (Long done = 0; done < n;) {
    const Int r = s.send(data + done, Int(n - done < Piece ? n - done : Piece));
    if (r <= 0) return false;
    done += r;
  }
  return true;
}
Bool ReceiveAll(Socket &s, Byte *data, Long n, Bool keep = true) {
  for (Long done = 0; done < n;) {
    const Int r = s.receive(keep ? data + done : data, Int(n - done < Piece ? n - done : Piece));
    if (r <= 0) return false;
    done += r;
  }
  return true;
}

// A listener on ::1 and the connection of client to it, accepted into far (blocking).
Bool Accepted(Socket &listener, Socket &far) {
  SockAddr peer;
  return listener.accept(far, peer) && far.block(true);
}
Bool Listen(Socket &listener) {
  return listener.createTcp(true) && listener.bind(SockAddr().setLocalhost(0)) && listener.listen();
}

// The client connected through its greeting with far, whose key is zero: key gets the client's.
Bool Greeted(Connection &client, Socket &far, Byte (&key)[32]) {
  Socket listener;
  if (!Listen(listener)) return false;
  client.connect(listener.addr());
  Byte greeting[38];
  if (!Accepted(listener, far) || !ReceiveAll(far, greeting, 38)) return false;
  std::memcpy(key, greeting + 6, 32);
  Byte answer[38] = {37, 'X', 'N', 'N', 'C', 0};
  if (!SendAll(far, answer, 38)) return false;
  for (Int i = 0; i < 100 && client.state() != Connection::STATE_CONNECTED; i++) client.updateState(100);
  return client.state() == Connection::STATE_CONNECTED;
}

// The size of a body whose frame is exactly bytes long.
Int BodyOf(Long bytes) {
  Int prefix = 1;
  while ((bytes - prefix) >> (7 * prefix)) prefix++;
  return Int(bytes - prefix);
}

void BM_ConnectionSend(benchmark::State &state) {
  const Long bytes = state.range(0);
  Connection client;
  Socket far;
  Byte key[32];
  if (!Greeted(client, far, key)) return state.SkipWithError("no connection over ::1");
  std::vector<Byte> body(size_t(BodyOf(bytes)), 0x5A), sink(Piece);
  const auto message = [&] {
    std::thread reader([&] { ReceiveAll(far, sink.data(), bytes, false); });
    File source(body.data(), Int(body.size()));
    const Bool sent = client.send(source);
    reader.join();
    return sent;
  };
  if (!message()) return state.SkipWithError("the send failed");
  for (auto _ : state)
    if (!message()) return state.SkipWithError("the send failed");
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ConnectionReceive(benchmark::State &state) {
  const Long bytes = state.range(0);
  Connection client;
  Socket far;
  Cipher1 cipher;
  if (!Greeted(client, far, cipher.key)) return state.SkipWithError("no connection over ::1");
  File frame;
  frame.writeMem(1 << 16);
  frame.putVarUInt(UInt(BodyOf(bytes)));
  frame.put(nullptr, BodyOf(bytes));
  std::vector<Byte> wire(size_t(frame.size()));
  frame.pos(0);
  frame.get(wire.data(), Int(wire.size()));
  cipher.encrypt(wire.data(), wire.data(), Int(wire.size()), 0);
  const auto message = [&] {
    std::thread writer([&] { SendAll(far, wire.data(), Long(wire.size())); });
    const Bool got = client.receive(60000);
    writer.join();
    return got && client.data.size() == BodyOf(bytes);
  };
  if (!message()) return state.SkipWithError("the receive failed");
  for (auto _ : state)
    if (!message()) return state.SkipWithError("the receive failed");
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Plain(benchmark::State &state) {
  const Long bytes = state.range(0);
  Socket listener, client, far;
  if (!Listen(listener)) return state.SkipWithError("no TCP pair over ::1");
  const SockAddr at = listener.addr();
  if (!client.createTcp(at) || client.connect(at, 10000) != 1 || !client.block(true) || !Accepted(listener, far))
    return state.SkipWithError("no TCP pair over ::1");
  std::vector<Byte> out(size_t(bytes), 0x5A), in(Piece);
  for (auto _ : state) {
    std::thread reader([&] { ReceiveAll(far, in.data(), bytes, false); });
    const Bool sent = SendAll(client, out.data(), bytes);
    reader.join();
    if (!sent) return state.SkipWithError("the pair stopped early");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

constexpr Int CipherBytes = 1 << 20;

void BM_Cipher1(benchmark::State &state) {
  Cipher1 cipher;
  cipher.randomize();
  std::vector<Byte> data(CipherBytes, 7);
  for (auto _ : state) {
    cipher.encrypt(data.data(), data.data(), CipherBytes, 0);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * CipherBytes);
}

void BM_Memcpy(benchmark::State &state) {
  std::vector<Byte> from(CipherBytes, 7), to(CipherBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), CipherBytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * CipherBytes);
}
}  // namespace

BENCHMARK(BM_Plain)->Arg(1 << 20)->Arg(64 << 20)->UseRealTime();
BENCHMARK(BM_ConnectionSend)->Arg(1 << 20)->Arg(64 << 20)->UseRealTime();
BENCHMARK(BM_ConnectionReceive)->Arg(1 << 20)->Arg(64 << 20)->UseRealTime();
BENCHMARK(BM_Cipher1);
BENCHMARK(BM_Memcpy);
