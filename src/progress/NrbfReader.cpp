// The reader walks the stream record by record. A class or array record
// opens a frame whose slots are filled from the bytes that follow; a slot
// that holds another class or array opens a new frame on top. Memory stays
// proportional to the input: counts are checked against the bytes left, and
// the value cells a stream may create are budgeted by its size (null runs
// are the one way a few bytes could ask for many cells, and they are kept
// as a count, never one by one).
#include "progress/NrbfReader.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "progress/NrbfTypes.h"

namespace moto::nrbf {

namespace {

// Thrown from any depth of the parser and caught in ReadNrbf, so a partly filled document never
// reaches the caller.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A cursor over the input. Reads check the length before they move pos_, so pos_ never passes the
// end and left() cannot wrap below zero.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}

  std::size_t offset() const { return pos_; }
  std::size_t left() const { return data_.size() - pos_; }

  // The offset is where the cursor stands now, which for a value already read is the byte after
  // it. Callers that want to name the start of a record save the offset and throw ReadError
  // themselves.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ReadError("offset " + std::to_string(pos_) + ": " + what);
  }
  void Need(std::size_t n, const char* what) const {
    // Comparing with left() instead of adding n to pos_ keeps a huge n from overflowing the sum.
    if (n > left()) Fail(std::string(what) + " runs past the end of the data");
  }
  // Has no bounds check of its own: call Need(1) first.
  std::uint8_t Peek() const { return static_cast<std::uint8_t>(data_[pos_]); }
  std::uint8_t U8(const char* what) {
    Need(1, what);
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  std::uint64_t Raw(std::size_t n, const char* what) {
    Need(n, what);
    std::uint64_t v = 0;
    // Lowest byte first, whatever the host's byte order: 2C 01 00 00 gives 0x2C + (0x01 << 8) =
    // 300. n may be at most 8, the width of v.
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(std::uint8_t(data_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(Raw(4, what)); }
  // A length-prefixed UTF-8 string: 7 bits of length per byte, at most 5 bytes.
  std::string String(const char* what) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail(std::string(what) + ": length prefix longer than 5 bytes");
      const std::uint8_t b = U8(what);
      // The low group comes first: for AC 02, AC adds 0x2C = 44 and its top bit says more follows,
      // then 02 adds 2 << 7 = 256, so the length is 300. A fifth byte is shifted by 28, which can
      // set bit 31; the check after the loop refuses such a length.
      length |= std::uint32_t(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
      Fail(std::string(what) + ": length " + std::to_string(length) + " is negative");
    // Checked before the copy, so a false length costs no allocation.
    if (length > left())
      Fail(std::string(what) + ": length " + std::to_string(length) + " runs past the end of the data");
    std::string s(data_.substr(pos_, length));
    pos_ += length;
    return s;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

// A class or array whose slots are still being read.
struct Frame {
  // Exactly one of the two pointers is set. They point into the document's maps, whose nodes stay
  // where they are as more objects are added, so a frame remains valid while its children are
  // read.
  Instance* instance = nullptr;
  Array* array = nullptr;
  // Index of the slot to fill next; the frame is finished when it equals count.
  std::int64_t next = 0;
  std::int64_t count = 0;
};

class Parser {
 public:
  // A 100-byte stream may create 64 + 8 * 100 = 864 cells. The budget is needed because a class
  // layout of 1000 members can be opened again by a nine-byte ClassWithId record and then filled
  // by one short null run.
  Parser(std::string_view data, ReadLimits limits)
      : in_(data), limits_(limits), cellBudget_(64 + 8 * static_cast<std::int64_t>(data.size())) {}

  Document Run() {
    ReadHeader();
    while (true) {
      // Nesting lives in stack_ instead of in recursive calls, so deep data doesn't use up the
      // call stack. The message end is accepted only with no frame open; inside a slot it is
      // refused like any other record that makes no object. Bytes after it are not read.
      if (stack_.empty()) {
        if (ReadTopLevel()) break;
      } else {
        FillNextSlot();
      }
    }
    // Tested only at the end because the root may come anywhere in the stream. A root that is a
    // string or an array is refused too.
    if (!doc_.root())
      in_.Fail("the root object " + std::to_string(doc_.rootId) + " is not a class instance in the data");
    return std::move(doc_);
  }

 private:
  void ReadHeader() {
    in_.Need(1, "header record");
    if (in_.Peek() != std::uint8_t(RecordType::SerializedStreamHeader))
      in_.Fail("not an MS-NRBF stream (no header record)");
    in_.U8("header record");
    doc_.rootId = in_.I32("header");
    in_.I32("header");  // header id: -1 from writers, otherwise unused
    // Declarators are evaluated left to right, so major is read before minor, as the stream has
    // them.
    const std::int32_t major = in_.I32("header"), minor = in_.I32("header");
    if (major != 1 || minor != 0)
      in_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
  }

  // True at the message end.
  bool ReadTopLevel() {
    const auto type = in_.U8("record");
    switch (RecordType(type)) {
      case RecordType::MessageEnd:
        return true;
      case RecordType::BinaryLibrary:
        ReadLibrary();
        return false;
      default:
        break;
    }
    const std::size_t at = in_.offset() - 1;
    // 0 can stand for "not an object record" because NewObjectId refuses 0 as an id.
    if (ReadObjectRecord(RecordType(type)) == 0)
      throw ReadError("offset " + std::to_string(at) + ": record type " + std::to_string(type) +
                      " cannot stand on its own here");
    return false;
  }

  void ReadLibrary() {
    const std::int32_t id = in_.I32("library record");
    std::string name = in_.String("library name");
    if (!doc_.libraries.emplace(id, std::move(name)).second)
      in_.Fail("library id " + std::to_string(id) + " is declared twice");
  }

  void FillNextSlot() {
    Frame& f = stack_.back();
    // A full frame is removed in a pass of its own that reads no bytes. An empty class or array
    // takes the same path: it is pushed with count 0 and popped on the next pass.
    if (f.next == f.count) {
      stack_.pop_back();
      return;
    }
    const MemberType& type =
        f.instance ? f.instance->info->memberTypes[std::size_t(f.next)] : f.array->elementType;
    // Primitive slots hold the bare value with no record type byte in front, so the declared type
    // decides how many bytes to take. Other slots start with a record.
    if (type.binary == BinaryType::Primitive) {
      Store(f, ReadPrimitive(type.primitive));
      return;
    }
    ReadSlotRecord();
  }

  // Advances the frame on top; arrays keep only their non-null slots.
  void Store(Frame& f, Value v) {
    // Class slots were paid for when the instance was opened, so only array elements spend budget
    // here, one cell for each that is stored. Elements carry their index because skipped nulls
    // leave gaps.
    if (f.instance) {
      f.instance->values[std::size_t(f.next)] = v;
    } else if (v.kind != Value::Kind::Null) {
      Spend(1);
      f.array->elements.emplace_back(f.next, v);
    }
    ++f.next;
  }

  void ReadSlotRecord() {
    std::uint8_t type = in_.U8("member record");
    // Library records may stand before the slot's own record. They fill no slot, so reading goes
    // on until another type turns up.
    while (RecordType(type) == RecordType::BinaryLibrary) {
      ReadLibrary();
      type = in_.U8("member record");
    }
    Frame& f = stack_.back();
    switch (RecordType(type)) {
      case RecordType::ObjectNull:
        Store(f, Value::Null());
        return;
      case RecordType::ObjectNullMultiple256:
        StartNullRun(in_.U8("null run"));
        return;
      case RecordType::ObjectNullMultiple:
        StartNullRun(in_.I32("null run"));
        return;
      case RecordType::MemberReference:
        // The target isn't looked up, since it may be defined later in the stream.
        Store(f, Value::Reference(ReadIdRef()));
        return;
      case RecordType::MemberPrimitiveTyped: {
        const std::uint8_t p = in_.U8("primitive type");
        if (!IsMemberPrimitive(p)) in_.Fail("primitive type " + std::to_string(p) + " is not valid here");
        Store(f, ReadPrimitive(PrimitiveType(p)));
        return;
      }
      default:
        break;
    }
    const std::size_t at = in_.offset() - 1;
    // The record may push its own frame; the slot belongs to the frame below.
    const std::size_t owner = stack_.size() - 1;
    const std::int32_t id = ReadObjectRecord(RecordType(type));
    if (id == 0)
      throw ReadError("offset " + std::to_string(at) + ": record type " + std::to_string(type) +
                      " cannot stand in a member");
    // Opening the new object may have grown stack_ and moved its frames, so `f` can no longer be
    // used and the owner is found again by index. Its slot is filled and passed now, before the
    // child's own slots are read; once the child is popped, the owner goes on with the next slot.
    Store(stack_[owner], Value::Reference(id));
  }

  std::int32_t ReadIdRef() {
    const std::int32_t id = in_.I32("member reference");
    if (id == 0) in_.Fail("member reference to object id 0");
    return id;
  }

  // A run of nulls fills its slots at once: class slots are null already,
  // array slots hold nothing for a null.
  void StartNullRun(std::int64_t count) {
    if (count < 1) in_.Fail("null run of " + std::to_string(count) + " slots");
    Frame& f = stack_.back();
    // With 10 slots and next at 4, a run of 6 ends the frame and a run of 7 is refused. This also
    // keeps the loop below within memberTypes.
    if (count > f.count - f.next)
      in_.Fail("a null run of " + std::to_string(count) + " is longer than the slots left");
    // Only classes need this test: elements of a primitive array are read inline by FillNextSlot
    // and never get here.
    if (f.instance)
      for (std::int64_t i = f.next; i < f.next + count; ++i)
        if (f.instance->info->memberTypes[std::size_t(i)].binary == BinaryType::Primitive)
          in_.Fail("a null run covers the primitive member " + f.instance->info->memberNames[std::size_t(i)]);
    f.next += count;
  }

  // Class, string and array records, which open a frame for their slots
  // (strings excepted); returns the new object's id, 0 for any other record.
  std::int32_t ReadObjectRecord(RecordType type) {
    switch (type) {
      case RecordType::ClassWithMembersAndTypes:
        return ReadClass(true, true);
      case RecordType::SystemClassWithMembersAndTypes:
        return ReadClass(true, false);
      case RecordType::ClassWithMembers:
        return ReadClass(false, true);
      case RecordType::SystemClassWithMembers:
        return ReadClass(false, false);
      case RecordType::ClassWithId:
        return ReadClassWithId();
      case RecordType::BinaryObjectString:
        return ReadString();
      case RecordType::ArraySinglePrimitive:
        return ReadArraySingle(BinaryType::Primitive);
      case RecordType::ArraySingleObject:
        return ReadArraySingle(BinaryType::Object);
      case RecordType::ArraySingleString:
        return ReadArraySingle(BinaryType::String);
      case RecordType::BinaryArray:
        return ReadBinaryArray();
      default:
        return 0;
    }
  }

  // Strings, class instances and arrays share one set of ids. Refusing a repeat also keeps a
  // second record from overwriting an object that an open frame still points to.
  std::int32_t NewObjectId(const char* what) {
    const std::int32_t id = in_.I32(what);
    if (id == 0) in_.Fail(std::string(what) + ": object id 0");
    if (doc_.HasObject(id)) in_.Fail("object id " + std::to_string(id) + " is used twice");
    return id;
  }

  std::int32_t ReadString() {
    const std::int32_t id = NewObjectId("string record");
    doc_.strings.emplace(id, in_.String("string"));
    return id;
  }

  std::int32_t ReadClass(bool withTypes, bool withLibrary) {
    const std::int32_t id = NewObjectId("class record");
    auto info = std::make_shared<ClassInfo>();
    info->name = in_.String("class name");
    const std::int32_t count = in_.I32("member count");
    // Every member name takes at least its one length byte.
    if (count < 0 || std::size_t(count) > in_.left())
      in_.Fail("member count " + std::to_string(count) + " does not fit in the data");
    info->memberNames.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) info->memberNames.push_back(in_.String("member name"));
    info->memberTypes.resize(std::size_t(count));
    if (withTypes) ReadMemberTypes(*info);
    if (withLibrary) info->libraryId = ReadLibraryRef();
    // The layout is filed under the id of the object that brought it, which is the id later
    // ClassWithId records name. It must be stored before the next line moves `info` away.
    layouts_[id] = info;
    OpenInstance(id, std::move(info));
    return id;
  }

  void ReadMemberTypes(ClassInfo& info) {
    // Two passes because the stream lists the type bytes of all members first and their extra
    // details afterwards. Joined into one loop, the second member's type byte would be taken for
    // the first member's details.
    for (auto& t : info.memberTypes) {
      const std::uint8_t b = in_.U8("member type");
      if (b > std::uint8_t(BinaryType::PrimitiveArray))
        in_.Fail("member type " + std::to_string(b) + " is not valid");
      t.binary = BinaryType(b);
    }
    for (auto& t : info.memberTypes) ReadAdditionalInfo(t);
  }

  void ReadAdditionalInfo(MemberType& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        const std::uint8_t p = in_.U8("primitive type");
        if (!IsMemberPrimitive(p)) in_.Fail("primitive type " + std::to_string(p) + " is not valid here");
        t.primitive = PrimitiveType(p);
        break;
      }
      case BinaryType::SystemClass:
        t.className = in_.String("class name");
        break;
      case BinaryType::Class:
        t.className = in_.String("class name");
        t.libraryId = in_.I32("library id");
        break;
      default:
        break;
    }
  }

  std::int32_t ReadLibraryRef() {
    const std::int32_t lib = in_.I32("library id");
    if (!doc_.libraries.count(lib)) in_.Fail("library id " + std::to_string(lib) + " was never declared");
    return lib;
  }

  std::int32_t ReadClassWithId() {
    const std::int32_t id = NewObjectId("class record");
    const std::int32_t metadata = in_.I32("class record");
    // Only layouts already read can be named, so a class record cannot refer forward. The
    // instances share one ClassInfo instead of copying it.
    const auto it = layouts_.find(metadata);
    if (it == layouts_.end())
      in_.Fail("class record refers to layout " + std::to_string(metadata) + " not seen before");
    OpenInstance(id, it->second);
    return id;
  }

  void OpenInstance(std::int32_t id, std::shared_ptr<const ClassInfo> info) {
    const std::size_t count = info->memberNames.size();
    // Spent before the resize below, so a stream over its budget is stopped before the memory is
    // taken.
    Spend(std::int64_t(count));
    Instance& inst = doc_.instances[id];
    inst.info = std::move(info);
    inst.values.resize(count);
    Frame f;
    f.instance = &inst;
    f.count = std::int64_t(count);
    Push(f);
  }

  std::int32_t ReadArraySingle(BinaryType kind) {
    const std::int32_t id = NewObjectId("array record");
    const std::int32_t length = in_.I32("array length");
    if (length < 0) in_.Fail("array length " + std::to_string(length) + " is negative");
    MemberType element;
    element.binary = kind;
    // Only the primitive form has a type byte after the length; for objects and strings the record
    // type has said it all.
    if (kind == BinaryType::Primitive) {
      const std::uint8_t p = in_.U8("primitive type");
      if (!IsMemberPrimitive(p)) in_.Fail("primitive type " + std::to_string(p) + " is not valid here");
      element.primitive = PrimitiveType(p);
    }
    OpenArray(id, std::move(element), {length}, length);
    return id;
  }

  std::int32_t ReadBinaryArray() {
    const std::int32_t id = NewObjectId("array record");
    const std::uint8_t shape = in_.U8("array shape");
    if (shape > 5) in_.Fail("array shape " + std::to_string(shape) + " is not valid");
    const std::int32_t rank = in_.I32("array rank");
    if (rank < 1 || rank > 32) in_.Fail("array rank " + std::to_string(rank) + " is not 1 to 32");
    std::vector<std::int32_t> lengths;
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::int32_t n = in_.I32("array length");
      if (n < 0) in_.Fail("array length " + std::to_string(n) + " is negative");
      lengths.push_back(n);
      total *= n;
      // Tested after each factor, not once at the end: the product so far and the next length are
      // both below 2^31, so the multiplication stays below 2^62 and cannot overflow 64 bits.
      if (total > std::numeric_limits<std::int32_t>::max()) in_.Fail("array has more than 2^31 slots");
    }
    if (shape >= 3)  // the offset shapes carry lower bounds
      for (std::int32_t i = 0; i < rank; ++i) in_.I32("array lower bound");
    MemberType element;
    const std::uint8_t b = in_.U8("array element type");
    if (b > std::uint8_t(BinaryType::PrimitiveArray))
      in_.Fail("array element type " + std::to_string(b) + " is not valid");
    element.binary = BinaryType(b);
    ReadAdditionalInfo(element);
    OpenArray(id, std::move(element), std::move(lengths), total);
    return id;
  }

  void OpenArray(std::int32_t id, MemberType element, std::vector<std::int32_t> lengths, std::int64_t total) {
    // Primitive slots are inline: each takes at least one byte.
    if (element.binary == BinaryType::Primitive && std::uint64_t(total) > in_.left())
      in_.Fail("array of " + std::to_string(total) + " primitives does not fit in the data");
    Array& a = doc_.arrays[id];
    a.elementType = std::move(element);
    a.lengths = std::move(lengths);
    a.length = total;
    // Room is reserved only for primitives, whose count was just checked against the bytes left.
    // An object array may claim two billion slots and be all nulls, so its elements grow as they
    // arrive.
    if (a.elementType.binary == BinaryType::Primitive) a.elements.reserve(std::size_t(total));
    Frame f;
    f.array = &a;
    f.count = total;
    Push(f);
  }

  void Push(const Frame& f) {
    // Counts open frames, not objects: siblings don't add up, because each is popped before the
    // next one is opened.
    if (int(stack_.size()) >= limits_.maxDepth)
      in_.Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    stack_.push_back(f);
  }

  void Spend(std::int64_t cells) {
    // One budget for the whole stream; nothing is given back when a frame closes.
    cellBudget_ -= cells;
    if (cellBudget_ < 0) in_.Fail("more values than data of this size can hold");
  }

  Value ReadPrimitive(PrimitiveType p) {
    switch (p) {
      case PrimitiveType::Boolean: {
        const std::uint8_t b = in_.U8("Boolean");
        if (b > 1) in_.Fail("Boolean value " + std::to_string(b) + " is not 0 or 1");
        return Value::Primitive(p, b);
      }
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
        // Bits are passed on without sign extension: an SByte of -1 arrives as 0xFF, and whoever
        // reads the value must narrow it by its type first, as GetInt32 does.
        return Value::Primitive(p, in_.Raw(1, PrimitiveTypeName(p)));
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return Value::Primitive(p, in_.Raw(2, PrimitiveTypeName(p)));
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return Value::Primitive(p, in_.Raw(4, PrimitiveTypeName(p)));
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return Value::Primitive(p, in_.Raw(8, PrimitiveTypeName(p)));
      case PrimitiveType::Char:
        return Value::Primitive(p, ReadChar());
      case PrimitiveType::Decimal:
        doc_.decimals.push_back(in_.String("Decimal"));
        // A Decimal is kept as text, and its bits are the index of that text: the first one read
        // gets 0. The push must come first for size() - 1 to be right.
        return Value::Primitive(p, doc_.decimals.size() - 1);
      default:
        break;
    }
    // Fail never returns, so no value is needed after it.
    in_.Fail(std::string("primitive type ") + PrimitiveTypeName(p) + " cannot hold a value");
  }

  // One UTF-8 encoded character.
  std::uint64_t ReadChar() {
    const std::uint8_t lead = in_.U8("Char");
    if (lead < 0x80) return lead;
    int extra = 0;
    std::uint32_t cp = 0;
    // 0x80 to 0xBF are continuation bytes and cannot start a character; 0xF8 and above start none.
    // The tests after this run from the longest form down, so each needs only its lower limit.
    if (lead >= 0xf8 || lead < 0xc0) {
      in_.Fail("Char is not UTF-8");
    } else if (lead >= 0xf0) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xe0) {
      extra = 2;
      cp = lead & 0x0f;
    } else {
      extra = 1;
      cp = lead & 0x1f;
    }
    for (int i = 0; i < extra; ++i) {
      const std::uint8_t b = in_.U8("Char");
      if ((b & 0xc0) != 0x80) in_.Fail("Char is not UTF-8");
      // Each further byte adds six bits: for C3 A9 the lead leaves 3, then (3 << 6) | 0x29 = 233,
      // which is U+00E9.
      cp = (cp << 6) | (b & 0x3f);
    }
    return cp;
  }

  Bytes in_;
  ReadLimits limits_;
  std::int64_t cellBudget_;
  Document doc_;
  // Needed only while reading; afterwards the instances keep their layouts alive through their own
  // shared pointers.
  std::map<std::int32_t, std::shared_ptr<const ClassInfo>> layouts_;
  // A Push may move the frames, so a Frame reference is good only until the next one.
  std::vector<Frame> stack_;
};

}  // namespace

// *error is written only on failure. The input is viewed only during the call, as the document
// holds its own copies of names and strings.
std::optional<Document> ReadNrbf(std::string_view bytes, std::string* error, ReadLimits limits) {
  try {
    return Parser(bytes, limits).Run();
  } catch (const ReadError& e) {
    if (error) *error = e.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory while reading";
  }
  return std::nullopt;
}

}  // namespace moto::nrbf
