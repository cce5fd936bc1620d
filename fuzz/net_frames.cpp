// The session layer's parsers of what another machine sends: the TCP stream cut into frames and
// each frame's body (join handshake, player creation, data), and the UDP query a host answers
// and the reply a searching guest reads. A parse may refuse; it may never read past the bytes.
#include <cstddef>
#include <cstdint>

#include "platform/dplay.h"

namespace {
const GUID kApp{{0x6b, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x2d, 0x77, 0x61, 0x72, 0x67, 0x61, 0x6d, 0x65, 0x01, 0x00}};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GUID app = kApp;
  if (size >= 16) std::memcpy(app.bytes, data, 16);
  ParseQuery(data, size, kApp);
  ReplyRec reply{};
  if (ParseReply(data, size, kApp, &reply) && std::strlen(reply.name) >= kDplayNameSize) __builtin_trap();
  std::size_t at = 0;
  while (at < size) {
    FrameRec frame;
    std::size_t used = 0;
    const FrameParse r = ParseFrame(data + at, size - at, &frame, &used);
    if (r != FrameParse::Frame) break;
    if (used == 0 || used > size - at || frame.body.size() > kFrameMaxBody) __builtin_trap();
    at += used;
    HelloRec hello;
    WelcomeRec welcome;
    DPID from = 0, to = 0, id = 0;
    const u8* payload = nullptr;
    u32 length = 0;
    char name[kDplayNameSize];
    ParseHello(frame, &hello);
    ParseWelcome(frame, &welcome);
    if (ParseDataFrame(frame, &from, &to, &payload, &length) && length > kDplayMaxMessage) __builtin_trap();
    if (ParseCreatePlayer(frame, &id, name) && std::strlen(name) >= kDplayNameSize) __builtin_trap();
  }
  return 0;
}
