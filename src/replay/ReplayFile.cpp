// The replay file, in order:
//   "MXRP", format version (1 byte)
//   header: the ReplayInfo fields as varints, strings and raw floats
//   step count, uncompressed and compressed sizes of the step stream,
//   the step stream deflated (zlib)
//   CRC-32 of every byte before it.
// The step stream codes each step as a tag byte: bit 7 set is a run of
// unchanged steps without presses (its length follows as a varint);
// otherwise bits 0-2 say which controls changed (each change follows as a
// zigzag varint delta) and bits 3-4 carry the presses.
#include "replay/ReplayFile.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace moto::replay {

namespace {

constexpr char kMagic[4] = {'M', 'X', 'R', 'P'};
constexpr uint8_t kVersion = 1;
constexpr std::size_t kMaxName = 128;
// A step codes to at most 1 + 3 * 5 bytes; the stream can never need more.
constexpr std::size_t kMaxStream = kMaxSteps * 16;

constexpr uint8_t kRun = 0x80;
constexpr uint8_t kVertical = 0x01, kHorizontal = 0x02, kTilt = 0x04;
constexpr int kPressShift = 3;

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  // Zigzag folds the sign into the lowest bit, so small changes either way stay short: 0, -1, 1,
  // -2 become 0, 1, 2, 3.
  void Signed(int64_t v) { Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Fixed32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Fixed64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Float(float f) { Fixed32(std::bit_cast<uint32_t>(f)); }
  void Text(const std::string& s) {
    Varint(s.size());
    out_ += s;
  }
  void Raw(std::string_view s) { out_ += s; }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote; every read checks the bounds and a failed read
// leaves ok() false for good.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == in_.size(); }
  std::size_t left() const { return in_.size() - at_; }
  uint8_t Byte() {
    if (!Need(1)) return 0;
    return static_cast<uint8_t>(in_[at_++]);
  }
  // Takes at most ten bytes, enough for 64 bits; a tenth that still asks for more fails the read.
  // If the input runs out, Byte returns 0, which ends the loop with ok_ already false.
  uint64_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64 && ok_; shift += 7) {
      const uint8_t b = Byte();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  // Undoes the zigzag: 5 splits into 2 and a set sign bit, and 2 ^ -1 is -3.
  int64_t Signed() {
    const uint64_t z = Varint();
    return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  }
  uint32_t Fixed32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  uint64_t Fixed64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    return v;
  }
  float Float() { return std::bit_cast<float>(Fixed32()); }
  std::string Text(std::size_t max) {
    const uint64_t n = Varint();
    // The length is held against both the caller's maximum and the bytes left before any string is
    // built from it.
    if (n > max || !Need(n)) {
      ok_ = false;
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  // The result points into the reader's input and is valid only as long as that buffer is.
  std::string_view Raw(std::size_t n) {
    if (!Need(n)) return {};
    std::string_view s = in_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  bool Need(std::size_t n) {
    // Comparing n with what is left, instead of adding it to at_, keeps a huge length from
    // wrapping round.
    if (ok_ && n <= left()) return true;
    ok_ = false;
    return false;
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

int32_t Quantise(float value, float scale, float limit) {
  if (!std::isfinite(value)) return 0;
  const float q = std::round(std::clamp(value, -limit, limit) * scale);
  return static_cast<int32_t>(q);
}

// The order and coding of these fields are the file format. ReadInfo must mirror them, and a
// change to either needs a new kVersion.
void WriteInfo(Writer& w, const ReplayInfo& i) {
  w.Text(i.level);
  w.Fixed64(i.levelHash);
  w.Fixed64(i.catalogueHash);
  w.Fixed64(i.simVersion);
  w.Signed(i.bike);
  w.Signed(i.rider);
  w.Varint(i.seed);
  w.Signed(i.controlScheme);
  w.Signed(i.cameraView);
  w.Signed(i.quality);
  w.Float(i.sensitivity);
  w.Varint(i.fixedStepMicros);
  // The two flags share one byte, and finished wins if both are set.
  w.Byte(i.finished ? 1 : i.lost ? 2 : 0);
  w.Float(i.raceTime);
  w.Signed(i.recordedAt);
}

// Reads every field before judging, which works because a failed read only returns zero or empty
// and leaves ok() false. The fields in i are meaningful only when this returns true.
bool ReadInfo(Reader& r, ReplayInfo& i) {
  i.level = r.Text(kMaxName);
  i.levelHash = r.Fixed64();
  i.catalogueHash = r.Fixed64();
  i.simVersion = r.Fixed64();
  i.bike = static_cast<int32_t>(r.Signed());
  i.rider = static_cast<int32_t>(r.Signed());
  i.seed = r.Varint();
  i.controlScheme = static_cast<int32_t>(r.Signed());
  i.cameraView = static_cast<int32_t>(r.Signed());
  i.quality = static_cast<int32_t>(r.Signed());
  i.sensitivity = r.Float();
  i.fixedStepMicros = static_cast<uint32_t>(r.Varint());
  const uint8_t outcome = r.Byte();
  i.raceTime = r.Float();
  i.recordedAt = r.Signed();
  i.finished = outcome == 1;
  i.lost = outcome == 2;
  return r.ok() && outcome <= 2 && i.fixedStepMicros > 0 && std::isfinite(i.raceTime) &&
         std::isfinite(i.sensitivity);
}

// Each step is coded against the one before, starting from all zeros. Vertical values 0, 0, 1024,
// 1024 give a run of two (0x80 0x02), a change by 2048 (0x01 0x80 0x10) and a run of one (0x80
// 0x01).
std::string EncodeSteps(const std::vector<StepControls>& steps) {
  Writer w;
  StepControls last;
  std::size_t run = 0;
  auto flush = [&] {
    if (run == 0) return;
    w.Byte(kRun);
    w.Varint(run);
    run = 0;
  };
  for (const StepControls& s : steps) {
    // Presses sit in the tag itself, so a step with a press never has tag 0 and is never swallowed
    // by a run.
    uint8_t tag = static_cast<uint8_t>((s.presses & 3) << kPressShift);
    if (s.vertical != last.vertical) tag |= kVertical;
    if (s.horizontal != last.horizontal) tag |= kHorizontal;
    if (s.tilt != last.tilt) tag |= kTilt;
    if (tag == 0) {
      ++run;
      continue;
    }
    // The waiting run must go out before this step's tag, or the decoder would place the unchanged
    // steps after the change.
    flush();
    w.Byte(tag);
    // Widened to 64 bits because two exact float patterns can differ by more than an int32_t
    // holds.
    if (tag & kVertical) w.Signed(int64_t{s.vertical} - last.vertical);
    if (tag & kHorizontal) w.Signed(int64_t{s.horizontal} - last.horizontal);
    if (tag & kTilt) w.Signed(int64_t{s.tilt} - last.tilt);
    last = s;
    last.presses = 0;
  }
  // Writes the run that the stream may end with; without it the decoder would come up short of the
  // step count.
  flush();
  return std::move(w.bytes());
}

// A value outside the scheme's range marks a damaged stream.
bool AddDelta(int32_t& value, int64_t delta, int64_t limit) {
  const int64_t v = int64_t{value} + delta;
  // The exact range reaches one lower than -limit, to -2147483648, which is the bit pattern of
  // -0.0f. The rounded range stays symmetric at 32767.
  if (v < -limit - (limit > 32767) || v > limit) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Rebuilds the steps and accepts the stream only if it yields exactly count of them. On false,
// steps may hold a partial result.
bool DecodeSteps(std::string_view stream, std::size_t count, bool exact, std::vector<StepControls>& steps) {
  // Rounded controls stay within 16 bits; the driver's exact bits span 32.
  const int64_t limit = exact ? std::numeric_limits<int32_t>::max() : 32767;
  Reader r(stream);
  steps.clear();
  steps.reserve(count);
  StepControls last;
  while (!r.atEnd() && r.ok()) {
    const uint8_t tag = r.Byte();
    if (tag == kRun) {
      const uint64_t run = r.Varint();
      // Neither branch lets steps grow past count, so the subtraction cannot wrap, and an
      // oversized run is refused before it is inserted.
      if (run == 0 || run > count - steps.size()) return false;
      steps.insert(steps.end(), run, last);
      continue;
    }
    // Refuses unknown bits, including the run bit combined with others, since a run's tag is
    // exactly 0x80.
    if (tag & ~(kVertical | kHorizontal | kTilt | (3 << kPressShift))) return false;
    StepControls s = last;
    if ((tag & kVertical) && !AddDelta(s.vertical, r.Signed(), limit)) return false;
    if ((tag & kHorizontal) && !AddDelta(s.horizontal, r.Signed(), limit)) return false;
    if ((tag & kTilt) && !AddDelta(s.tilt, r.Signed(), limit)) return false;
    s.presses = static_cast<uint8_t>((tag >> kPressShift) & 3);
    if (steps.size() == count) return false;
    steps.push_back(s);
    last = s;
    // A press belongs to its own step; left in last, it would be repeated by a following run.
    last.presses = 0;
  }
  return r.ok() && steps.size() == count;
}

std::optional<Replay> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

int32_t QuantiseAxis(float value) { return Quantise(value, kAxisScale, 1.0f); }
float AxisValue(int32_t q) { return static_cast<float>(q) / kAxisScale; }
// The limit, just under 32 g, makes the largest result 32767, the bound DecodeSteps allows for
// rounded controls.
int32_t QuantiseTilt(float g) { return Quantise(g, kTiltScale, 32767.0f / kTiltScale); }
float TiltValue(int32_t q) { return static_cast<float>(q) / kTiltScale; }
// Copies the bit pattern without rounding, so ExactValue gives back the same float, down to the
// sign of zero.
int32_t ExactBits(float value) { return std::bit_cast<int32_t>(value); }
float ExactValue(int32_t bits) { return std::bit_cast<float>(bits); }

// Passing one call's result as the next call's seed gives the same hash as the joined bytes would.
uint64_t HashBytes(std::string_view bytes, uint64_t seed) {
  uint64_t h = seed;
  for (char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string Encode(const Replay& replay) {
  const std::string stream = EncodeSteps(replay.steps);
  uLongf packedSize = compressBound(stream.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(stream.data()), stream.size(), 9) != Z_OK) {
    packedSize = 0;  // only when out of memory: the file then reads as damaged
  }
  packed.resize(packedSize);

  Writer w;
  w.Raw(std::string_view(kMagic, 4));
  w.Byte(kVersion);
  WriteInfo(w, replay.info);
  w.Varint(replay.steps.size());
  w.Varint(stream.size());
  w.Varint(packed.size());
  w.Raw(packed);
  // Taken before the four checksum bytes are appended, since Decode computes it over everything
  // but those.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(w.bytes().data()), w.bytes().size());
  w.Fixed32(static_cast<uint32_t>(crc));
  return std::move(w.bytes());
}

std::optional<Replay> Decode(std::string_view bytes, std::string* error) {
  if (bytes.size() < 9 || std::memcmp(bytes.data(), kMagic, 4) != 0) return Fail(error, "not a replay file");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
  // Checked ahead of the version, so a file of another format gets the version message only if it
  // too ends in this CRC.
  if (tail.Fixed32() != static_cast<uint32_t>(crc)) return Fail(error, "damaged: checksum does not match");

  Reader r(body.substr(4));
  const uint8_t version = r.Byte();
  if (version != kVersion) {
    if (error) *error = "made by another version of the game (replay format " + std::to_string(version) + ")";
    return std::nullopt;
  }
  Replay replay;
  if (!ReadInfo(r, replay.info)) return Fail(error, "damaged: header");
  const uint64_t count = r.Varint();
  const uint64_t streamSize = r.Varint();
  const uint64_t packedSize = r.Varint();
  // All sizes are bounded before memory is set aside: at most 1,080,000 steps and 17,280,000
  // stream bytes. The packed part must reach exactly to the checksum.
  if (!r.ok() || count > kMaxSteps || streamSize > kMaxStream || packedSize != r.left())
    return Fail(error, "damaged: sizes");
  const std::string_view packed = r.Raw(packedSize);

  std::string stream(streamSize, '\0');
  uLongf got = streamSize;
  if (uncompress(reinterpret_cast<Bytef*>(stream.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      got != streamSize)
    return Fail(error, "damaged: step stream");
  // The scheme from the header picks the range: exact float bits for the driver, 16-bit steps for
  // the rest.
  if (!DecodeSteps(stream, count, replay.info.controlScheme == kDriverScheme, replay.steps))
    return Fail(error, "damaged: step stream");
  return replay;
}

}  // namespace moto::replay
