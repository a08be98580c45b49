// The ghost file: "MXGH", a version byte, the level's name, the step length,
// the poses and the node times as raw little-endian floats, the lot deflated
// behind its sizes, and a CRC-32 of every byte before it.
#include "replay/GhostTrack.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace moto::replay {

namespace {

constexpr char kMagic[4] = {'M', 'X', 'G', 'H'};
constexpr uint8_t kVersion = 1;
constexpr std::size_t kMaxSamples = 6u * 3600u * 10u;  // six hours at 10 a second
constexpr std::size_t kMaxNodes = 100000;
constexpr std::size_t kMaxName = 128;

// Shifting out the lowest byte first fixes the byte order in the file, whatever the machine's own
// order is.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutFloat(std::string& out, float f) { PutU32(out, std::bit_cast<uint32_t>(f)); }

struct In {
  std::string_view s;
  std::size_t at = 0;
  bool ok = true;
  // A short read returns 0 and clears ok, which nothing sets again, so a caller may read several
  // values and check once at the end. The subtraction cannot wrap because at never passes
  // s.size().
  uint32_t U32() {
    if (s.size() - at < 4) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    at += 4;
    return v;
  }
  float Float() {
    const float f = std::bit_cast<float>(U32());
    // NaN and infinity count as damage, so no pose or time with such a value gets out of
    // DecodeGhost.
    if (!std::isfinite(f)) ok = false;
    return f;
  }
};

uint32_t Crc(std::string_view s) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), s.size()));
}

std::optional<GhostTrack> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

bool GhostTrack::PoseAt(float step, Vec3& position, Quat& rotation) const {
  if (positions.empty() || rotations.size() != positions.size()) return false;
  // Converts a fixed step to a place between samples: step 12 gives k = 2.4, so samples 2 and 3
  // are blended with t = 0.4. Past the end, i and j are both the last sample and t has no effect;
  // negative steps count as 0.
  const float k = std::max(step, 0.0f) / static_cast<float>(kEverySteps);
  const std::size_t i = std::min(static_cast<std::size_t>(k), positions.size() - 1);
  const std::size_t j = std::min(i + 1, positions.size() - 1);
  const float t = std::clamp(k - static_cast<float>(i), 0.0f, 1.0f);
  position = glm::mix(positions[i], positions[j], t);
  rotation = glm::slerp(rotations[i], rotations[j], t);
  return true;
}

std::optional<float> GhostTrack::TimeAtNode(int node) const {
  // A negative time marks a node that was never reached, so it gives the same empty result as an
  // index out of range.
  if (node < 0 || static_cast<std::size_t>(node) >= nodeTimes.size() || nodeTimes[node] < 0.0f)
    return std::nullopt;
  return nodeTimes[static_cast<std::size_t>(node)];
}

std::string EncodeGhost(const GhostTrack& g) {
  std::string body;
  PutU32(body, static_cast<uint32_t>(g.positions.size()));
  PutU32(body, static_cast<uint32_t>(g.nodeTimes.size()));
  for (std::size_t i = 0; i < g.positions.size(); ++i) {
    const Vec3& p = g.positions[i];
    // A missing rotation is written as the identity, so every sample takes seven floats, 28 bytes,
    // which the size check in DecodeGhost relies on.
    const Quat q = i < g.rotations.size() ? g.rotations[i] : Quat(1, 0, 0, 0);
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) PutFloat(body, f);
  }
  for (float t : g.nodeTimes) PutFloat(body, t);
  // compressBound gives the worst-case size for the buffer; compress2 then replaces packedSize
  // with the length really used, and the resize below trims to it.
  uLongf packedSize = compressBound(body.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(body.data()), body.size(), 6) != Z_OK)
    packedSize = 0;
  packed.resize(packedSize);

  std::string out(kMagic, 4);
  out.push_back(static_cast<char>(kVersion));
  const std::string name = g.level.substr(0, kMaxName);
  PutU32(out, static_cast<uint32_t>(name.size()));
  out += name;
  PutFloat(out, g.stepSeconds);
  PutU32(out, static_cast<uint32_t>(body.size()));
  PutU32(out, static_cast<uint32_t>(packed.size()));
  out += packed;
  // The checksum is computed before PutU32 appends anything, so it covers all earlier bytes but
  // not itself.
  PutU32(out, Crc(out));
  return out;
}

std::optional<GhostTrack> DecodeGhost(std::string_view bytes, std::string* error) {
  // Nine bytes are the magic, the version and the CRC; anything shorter would make the fixed
  // offsets below invalid.
  if (bytes.size() < 9 || std::memcmp(bytes.data(), kMagic, 4) != 0) return Fail(error, "not a ghost file");
  In tail{bytes.substr(bytes.size() - 4)};
  // Tested before the version, so a flipped version byte is reported as damage and not as another
  // version.
  if (tail.U32() != Crc(bytes.substr(0, bytes.size() - 4)))
    return Fail(error, "damaged: checksum does not match");
  if (static_cast<uint8_t>(bytes[4]) != kVersion) return Fail(error, "made by another version of the game");
  In in{bytes.substr(5, bytes.size() - 9)};
  GhostTrack g;
  const uint32_t nameSize = in.U32();
  if (!in.ok || nameSize > kMaxName || in.s.size() - in.at < nameSize) return Fail(error, "damaged: header");
  g.level = std::string(in.s.substr(in.at, nameSize));
  in.at += nameSize;
  g.stepSeconds = in.Float();
  const uint32_t bodySize = in.U32(), packedSize = in.U32();
  // The packed data must fill the rest of the file exactly. The cap on bodySize, 6,448,008 bytes,
  // holds before the buffer is allocated, so a bad header cannot ask for gigabytes.
  if (!in.ok || !(g.stepSeconds > 0.0f) || packedSize != in.s.size() - in.at ||
      bodySize > 8 + kMaxSamples * 28 + kMaxNodes * 4)
    return Fail(error, "damaged: header");
  std::string body(bodySize, '\0');
  uLongf got = bodySize;
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &got,
                 reinterpret_cast<const Bytef*>(in.s.data() + in.at), packedSize) != Z_OK ||
      got != bodySize)
    return Fail(error, "damaged: poses");
  In b{body};
  const uint32_t samples = b.U32(), nodes = b.U32();
  // The count limits come first so that the 32-bit products cannot overflow. Two samples and three
  // nodes, for instance, need 8 + 56 + 12 = 76 bytes.
  if (!b.ok || samples > kMaxSamples || nodes > kMaxNodes || bodySize != 8 + samples * 28u + nodes * 4u)
    return Fail(error, "damaged: poses");
  g.positions.resize(samples);
  g.rotations.resize(samples);
  for (uint32_t i = 0; i < samples; ++i) {
    // Read into an array first, because the order in which a call's arguments are evaluated is not
    // fixed and the floats could be swapped.
    float f[7];
    for (float& v : f) v = b.Float();  // in file order
    g.positions[i] = Vec3(f[0], f[1], f[2]);
    g.rotations[i] = Quat(f[3], f[4], f[5], f[6]);
  }
  g.nodeTimes.resize(nodes);
  for (float& t : g.nodeTimes) t = b.Float();
  if (!b.ok) return Fail(error, "damaged: poses");
  return g;
}

}  // namespace moto::replay
