// The device identifier: the digest of the adapter name, the system's name, the user's name and
// the network adapter's address, laid out as stored identifiers rely on.
#include <gtest/gtest.h>

#include <string>

#include "application/DeviceID.h"
#include "graphics/Display.h"
#include "hash/MD5.h"
#include "net/NetworkAdapter.h"
#include "net/SocketStart.h"
#include "platform/OSInfo.h"
#include "platform/UID.h"
#include "support/StrText.h"

using namespace XN;

namespace {
UID ExpectedID(const std::u16string &text) {
  std::string bytes;
  for (char16_t c : text) bytes += char(c & 0xFF), bytes += char(c >> 8);
  bytes.append(reinterpret_cast<const char *>(NetworkAdapter().b), 8);
  UID id;
  MD5Digest digest = MD5Mem(bytes.data(), Int(bytes.size()));
  for (int i = 0; i < 16; i++) id.b[i] = digest.b[i];
  return id;
}
}  // namespace

TEST(DeviceID, DigestOfAdapterSystemUserAndAddress) {
  InitSocket();
  Str8 saved = D.deviceName;
  D.deviceName = "Test Adapter";
  UID machine = DeviceID(false), user = DeviceID(true);
  EXPECT_TRUE(machine == ExpectedID(u"Test AdapterLinux"));
  EXPECT_TRUE(user == ExpectedID(u"Test AdapterLinux" + XNTest::Chars(OSUserName())));
  EXPECT_TRUE(machine != user);
  EXPECT_TRUE(DeviceID(false) == machine);
  // Without an adapter name the display gets the DRM card's ids or "None".
  D.deviceName.clear();
  DeviceID(false);
  EXPECT_GT(D.deviceName.length(), 0);
  D.deviceName = saved;
}

TEST(DeviceID, NetworkAdapterAddress) {
  Bool found = NetworkAdapterRecord();
  const NetworkAdapterAddress &a = NetworkAdapter();
  EXPECT_EQ(a.b[6], 0);
  EXPECT_EQ(a.b[7], 0);
  Int nonzero = 0;
  for (Int i = 0; i < 6; i++) nonzero += a.b[i] != 0;
  if (!found) {
    EXPECT_EQ(nonzero, 0);
  }
}
