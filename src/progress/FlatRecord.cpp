/*
 * Keeps the members of one class instance as an ordered list and turns typed values into raw bits
 * and back. The Add methods append, and that order is the one members() hands out; the Get methods
 * go through Find, whose name index is built on demand and dropped by Add. FromDocument fills a
 * record from a parsed document, resolving string references on the way, and ReadFlatRecord puts
 * the parser in front of it. Failures come back as text: the getters return it, the two readers
 * put it in *error and give nullopt.
 */
#include "progress/FlatRecord.h"

#include <cstring>

#include "progress/NrbfReader.h"

namespace moto::nrbf {

namespace {

const char* KindName(const FlatMember& m) {
  switch (m.kind) {
    case FlatMember::Kind::Null:
      return "null";
    case FlatMember::Kind::String:
      return "a String";
    case FlatMember::Kind::Other:
      return "an object";
    case FlatMember::Kind::Primitive:
      return PrimitiveTypeName(m.value.type);
  }
  return "?";
}

std::string WrongType(const FlatMember& m, const char* wanted) {
  return "member " + m.name + " is " + KindName(m) + ", not " + wanted;
}

}  // namespace

// Const for callers, yet the first call after an Add writes index_ and indexed_, so threads
// sharing a record need a lock or one earlier Find. The pointer returned points into members_ and
// lasts only until the next Add.
const FlatMember* FlatRecord::Find(std::string_view name) const {
  if (!indexed_) {
    // emplace leaves an existing key alone, which is what makes the first of two equal names win:
    // members a, b, a give a -> 0 and b -> 1.
    for (std::size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].name, i);
    indexed_ = true;
  }
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &members_[it->second];
}

void FlatRecord::Add(FlatMember member) {
  members_.push_back(std::move(member));
  // The index is dropped rather than extended, so alternating Add and Find rebuilds it from all
  // members each time; add everything first, then look up.
  index_.clear();
  indexed_ = false;
}

void FlatRecord::AddInt32(std::string name, std::int32_t v) {
  // The cast to uint32_t keeps a negative number within 32 bits: -1 becomes 0xFFFFFFFF, the same
  // bits the parser produces from four bytes, and GetInt32 casts them back to -1.
  FlatMember m{std::move(name),
               {BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
               FlatMember::Kind::Primitive,
               Value::Primitive(PrimitiveType::Int32, std::uint32_t(v)),
               {}};
  Add(std::move(m));
}

void FlatRecord::AddSingle(std::string name, float v) {
  std::uint32_t bits = 0;
  // Copies the bit pattern, not the number: 1.0f becomes 0x3F800000, where a plain conversion
  // would store 1. GetSingle reverses it the same way.
  std::memcpy(&bits, &v, 4);
  FlatMember m{std::move(name),
               {BinaryType::Primitive, PrimitiveType::Single, {}, 0},
               FlatMember::Kind::Primitive,
               Value::Primitive(PrimitiveType::Single, bits),
               {}};
  Add(std::move(m));
}

void FlatRecord::AddBoolean(std::string name, bool v) {
  FlatMember m{std::move(name),
               {BinaryType::Primitive, PrimitiveType::Boolean, {}, 0},
               FlatMember::Kind::Primitive,
               Value::Primitive(PrimitiveType::Boolean, v ? 1 : 0),
               {}};
  Add(std::move(m));
}

void FlatRecord::AddString(std::string name, const std::optional<std::string>& v) {
  // The declared type stays String for nullopt too, so the class layout doesn't depend on which
  // strings are set. Text is empty for both nullopt and ""; only the kind tells them apart.
  FlatMember m{std::move(name),
               {BinaryType::String, PrimitiveType::None, {}, 0},
               v ? FlatMember::Kind::String : FlatMember::Kind::Null,
               Value::Null(),
               v.value_or("")};
  Add(std::move(m));
}

// An empty result means either success or a missing member, so callers must look at `found` before
// using `bits`.
std::string FlatRecord::GetPrimitive(std::string_view name, PrimitiveType type, std::uint64_t& bits,
                                     bool& found) const {
  found = false;
  const FlatMember* m = Find(name);
  if (!m) return {};
  // The type must match exactly; nothing is widened, so an Int16 member asked for as Int32 is an
  // error.
  if (m->kind != FlatMember::Kind::Primitive || m->value.type != type)
    return WrongType(*m, PrimitiveTypeName(type));
  bits = m->value.bits;
  found = true;
  return {};
}

std::string FlatRecord::GetInt32(std::string_view name, std::int32_t& out) const {
  std::uint64_t bits = 0;
  bool found = false;
  std::string e = GetPrimitive(name, PrimitiveType::Int32, bits, found);
  if (found) out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return e;
}

std::string FlatRecord::GetSingle(std::string_view name, float& out) const {
  std::uint64_t bits = 0;
  bool found = false;
  std::string e = GetPrimitive(name, PrimitiveType::Single, bits, found);
  if (found) {
    const std::uint32_t b = static_cast<std::uint32_t>(bits);
    std::memcpy(&out, &b, 4);
  }
  return e;
}

std::string FlatRecord::GetBoolean(std::string_view name, bool& out) const {
  std::uint64_t bits = 0;
  bool found = false;
  std::string e = GetPrimitive(name, PrimitiveType::Boolean, bits, found);
  if (found) out = bits != 0;
  return e;
}

std::string FlatRecord::GetString(std::string_view name, std::optional<std::string>& out) const {
  const FlatMember* m = Find(name);
  if (!m) return {};
  // A null member is present, so it clears `out`, while a missing one leaves it untouched. The
  // declared type isn't looked at here.
  if (m->kind == FlatMember::Kind::Null) {
    out.reset();
    return {};
  }
  if (m->kind != FlatMember::Kind::String) return WrongType(*m, "a String");
  out = m->text;
  return {};
}

std::optional<FlatRecord> FlatRecord::FromDocument(const Document& doc, std::string* error) {
  const Instance* root = doc.root();
  if (!root) {
    if (error) *error = "the root object is not a class instance";
    return std::nullopt;
  }
  FlatRecord rec;
  rec.className = root->info->name;
  if (const auto lib = doc.libraries.find(root->info->libraryId); lib != doc.libraries.end())
    rec.libraryName = lib->second;
  for (std::size_t i = 0; i < root->values.size(); ++i) {
    FlatMember m;
    m.name = root->info->memberNames[i];
    m.type = root->info->memberTypes[i];
    // A null value takes neither branch below and leaves the member with its default kind, Null.
    const Value& v = root->values[i];
    if (v.kind == Value::Kind::Primitive) {
      m.kind = FlatMember::Kind::Primitive;
      m.value = v;
      // The bits of a Decimal are an index into doc.decimals, which the record doesn't carry, so
      // its text is copied out now.
      if (v.type == PrimitiveType::Decimal) m.text = doc.decimals[std::size_t(v.bits)];
    } else if (v.kind == Value::Kind::Reference) {
      // The parser stores references without looking up their targets, so this is where a dangling
      // one is noticed, after the whole stream is known.
      if (const std::string* s = doc.FindString(v.ref)) {
        m.kind = FlatMember::Kind::String;
        m.text = *s;
      } else if (doc.HasObject(v.ref)) {
        // The member is kept by name without its contents. It does no harm unless a getter asks
        // for it, which then reports the wrong type.
        m.kind = FlatMember::Kind::Other;
      } else {
        if (error)
          *error = "member " + m.name + " refers to object " + std::to_string(v.ref) +
                   ", which is not in the data";
        return std::nullopt;
      }
    }
    rec.Add(std::move(m));
  }
  return rec;
}

std::optional<FlatRecord> ReadFlatRecord(std::string_view bytes, std::string* error) {
  const std::optional<Document> doc = ReadNrbf(bytes, error);
  if (!doc) return std::nullopt;
  return FlatRecord::FromDocument(*doc, error);
}

}  // namespace moto::nrbf
