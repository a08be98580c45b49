/*
 * Turns requests and replies into JSON text and back, for both the service and its clients. On the
 * service's side ParseRequest goes through ReadRequest, which checks the nesting, parses the body,
 * lets a FieldReader copy out the named fields and then refuses whatever is left over, filing its
 * errors under a detail key. On the client's side ParseReply goes through ParseReplyObject, passes
 * over fields it does not know and answers a reply it cannot use with BadReply. The encoders build
 * a json value and print it with Dump. Field names are written out separately in encoder and
 * parser, so the two must be changed together.
 */
#include "backend/core/WireFormat.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "backend/core/InputRules.h"

namespace moto::backend {

using nlohmann::json;

namespace {

// No request of the game nests deeper than this; refusing deeper text
// before parsing keeps hostile bodies from costing stack or memory.
constexpr int kMaxDepth = 8;

// Reads one request object: each field once, by name, with the detail key
// its errors are filed under; leftovers are refused.
class FieldReader {
 public:
  // Keeps a reference only: the parsed object must outlive the reader and the pointers Take hands
  // out.
  explicit FieldReader(const json& object) : object_(object) {}

  // The result is the error, so nullopt means success. An absent field is also success and leaves
  // `out` as it was; a caller that needs the field has to notice that itself.
  std::optional<ServiceError> Text(const char* field, const char* detail, std::string& out) {
    const json* v = Take(field);
    if (!v) return std::nullopt;
    if (!v->is_string()) return InvalidParameter(detail, std::string(field) + " must be text.");
    out = v->get<std::string>();
    return std::nullopt;
  }
  std::optional<ServiceError> Flag(const char* field, const char* detail, bool& out) {
    const json* v = Take(field);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) return InvalidParameter(detail, std::string(field) + " must be true or false.");
    out = v->get<bool>();
    return std::nullopt;
  }
  std::optional<ServiceError> Int32(const char* field, const char* detail, std::int32_t& out) {
    const json* v = Take(field);
    if (!v) return std::nullopt;
    return ReadInt32(*v, field, detail, out);
  }
  // Counts each field it finds, and NoOthers relies on that count. Take a field once only: with
  // two fields in the object, taking the first twice would give 2 of 2 and let the second pass
  // unnoticed.
  const json* Take(const char* field) {
    auto it = object_.find(field);
    if (it == object_.end()) return nullptr;
    ++taken_;
    return &*it;
  }
  // Compares counts, not names, which is enough because an object's keys are unique once parsed.
  // The names given to Known serve the error text alone: a name listed there but never taken still
  // fails the request, with no detail to say why.
  std::optional<ServiceError> NoOthers() const {
    if (taken_ == object_.size()) return std::nullopt;
    ServiceError e = MakeError(ErrorCode::InvalidParams);
    // A field's name is quoted back only when it is at most 40 bytes long and plain; otherwise the
    // client's text is left out of the reply.
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!known_.count(it.key()))
        e.details["Body"].push_back(it.key().size() <= 40 && InputRules::IsPlainName(it.key())
                                        ? "Unknown field " + it.key() + "."
                                        : std::string("Unknown field."));
    return e;
  }
  void Known(std::initializer_list<const char*> names) { known_.insert(names.begin(), names.end()); }

  static std::optional<ServiceError> ReadInt32(const json& v, const char* field, const char* detail,
                                               std::int32_t& out) {
    // The parser stores 1.0 and 1e3 as floating point, so they are refused here although their
    // values are whole. So is an integer too long for 64 bits.
    if (!v.is_number_integer())
      return InvalidParameter(detail, std::string(field) + " must be a whole number.");
    // Parsed integers are held unsigned unless negative, and each kind is compared in its own
    // type. Read as signed, 18446744073709551615 would turn into -1 and seem to fit.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= 2147483647u
                          : v.get<std::int64_t>() >= -2147483648LL && v.get<std::int64_t>() <= 2147483647LL;
    if (!fits) return InvalidParameter(detail, std::string(field) + " must fit in 32 bits.");
    out = static_cast<std::int32_t>(v.get<std::int64_t>());
    return std::nullopt;
  }

 private:
  const json& object_;
  std::size_t taken_ = 0;
  std::set<std::string> known_;
};

// Writes `error` only when it returns nothing. Valid JSON that is not an object, such as a list or
// a bare number, is refused like broken text.
std::optional<json> ParseObject(std::string_view body, ServiceError& error) {
  if (WireFormat::NestingDepth(body) > kMaxDepth) {
    error = InvalidParameter("Body", "The request nests too deeply.");
    return std::nullopt;
  }
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, tested
  // next.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = InvalidParameter("Body", "The request body must be a JSON object.");
    return std::nullopt;
  }
  return j;
}

// Runs `read` over the parsed object, then refuses unknown fields.
template <class T, class F>
Result<T> ReadRequest(std::string_view body, std::initializer_list<const char*> fields, F&& read) {
  ServiceError error;
  // Must stay alive until the end of the function, since the reader below refers into it.
  const auto j = ParseObject(body, error);
  if (!j) return error;
  FieldReader r(*j);
  r.Known(fields);
  T out;
  // Errors in known fields come first; unknown fields are reported only when all the known ones
  // were read without error.
  if (auto e = read(r, out)) return *e;
  if (auto e = r.NoOthers()) return *e;
  return out;
}

// The client's counterpart of ParseObject, with the same depth limit but a single error for every
// failure.
Result<json> ParseReplyObject(std::string_view body) {
  if (WireFormat::NestingDepth(body) > kMaxDepth) return MakeError(ErrorCode::BadReply);
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return MakeError(ErrorCode::BadReply);
  return j;
}

// False for an absent field and for one that is not text; `out` is then untouched, so optional
// fields can ignore the result.
bool GetText(const json& j, const char* field, std::string& out) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Text that is not UTF-8 never reaches a reply unreadable: it is replaced,
// not thrown over.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Replays travel as base64 (RFC 4648, with padding) inside the JSON.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. A short last group is
// filled with zero bits, and its n bytes give n + 1 digits and then padding: the single byte "M"
// (0x4D) makes 0x4D0000, digits 19 and 16, so "TQ==".
std::string ToBase64(const std::string& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would be
    // sign-extended and overwrite the bits of the bytes before it.
    for (std::size_t k = 0; k < 3; ++k)
      v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Gives -1 for '=' too, so padding outside the places FromBase64 allows for is refused like any
// foreign character.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Nothing when the text is not base64.
std::optional<std::string> FromBase64(const std::string& text) {
  // Empty text passes and decodes to no bytes, which is not an error.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only at the end of the last group: "TQ==" has 2. In "TQ=A" the '=' is not
    // final, so the count is 0 and the digit lookup below refuses it.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Padded places count as zero digits, which keeps the real ones at their usual bit
      // positions.
      const int d = k >= 4 - static_cast<std::size_t>(pad) ? 0 : Base64Digit(text[i + k]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // Takes the bytes from the top and drops those that padding stood for: "TQ==" yields 0x4D0000
    // and, with 2 padded, just the byte 0x4D.
    for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 255);
  }
  return out;
}

}  // namespace

// One pass without recursion, so the text's depth costs no stack. {"a":[1,"]"]} gives 2, and text
// without brackets gives 0. Whether brackets match is left to the parser.
int WireFormat::NestingDepth(std::string_view body) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      // Brackets inside a string are text and must not count.
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{')
      deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}')
      --depth;
  }
  return deepest;
}

// --- requests: encode (clients) -----------------------------------------------

template <>
std::string WireFormat::Encode(const LoginRequest& r) {
  // These keys must be the ones ParseRequest lists for the same type: the service refuses a
  // request with any other.
  return Dump(json{{"title", r.titleId}, {"username", r.username}, {"password", r.password}});
}
template <>
std::string WireFormat::Encode(const RegisterRequest& r) {
  return Dump(json{{"title", r.titleId},
                   {"username", r.username},
                   {"password", r.password},
                   {"requireEmail", r.requireEmail}});
}
template <>
std::string WireFormat::Encode(const DisplayNameRequest& r) {
  return Dump(json{{"displayName", r.displayName}});
}
template <>
std::string WireFormat::Encode(const LeaderboardRequest& r) {
  return Dump(json{{"statistic", r.statistic}, {"start", r.start}, {"max", r.max}});
}
template <>
std::string WireFormat::Encode(const StatisticsRequest& r) {
  // Made an array at once, so that no statistics prints as [] rather than null, which the service
  // would refuse.
  json list = json::array();
  for (const auto& s : r.statistics) list.push_back({{"name", s.name}, {"value", s.value}});
  return Dump(json{{"statistics", list}});
}
template <>
std::string WireFormat::Encode(const UserDataUpdateRequest& r) {
  return Dump(json{{"data", r.data}});
}
template <>
std::string WireFormat::Encode(const UserDataRequest& r) {
  return Dump(json{{"playerId", r.playerId}});
}
template <>
std::string WireFormat::Encode(const RunSubmitRequest& r) {
  // JSON strings hold UTF-8, and Dump replaces what is not, so raw replay bytes would arrive
  // altered. Hence base64.
  return Dump(json{{"level", r.level}, {"replay", ToBase64(r.replay)}});
}
template <>
std::string WireFormat::Encode(const RunRequest& r) {
  return Dump(json{{"statistic", r.statistic}, {"playerId", r.playerId}});
}

// --- requests: parse (service) ------------------------------------------------

template <>
Result<LoginRequest> WireFormat::ParseRequest(std::string_view body) {
  // The names listed here and the fields the function reads must be the same set, or NoOthers
  // fails requests that carry the difference.
  return ReadRequest<LoginRequest>(body, {"title", "username", "password"},
                                   [](FieldReader& r, LoginRequest& o) {
                                     if (auto e = r.Text("title", "TitleId", o.titleId)) return e;
                                     if (auto e = r.Text("username", "Username", o.username)) return e;
                                     return r.Text("password", "Password", o.password);
                                   });
}
template <>
Result<RegisterRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<RegisterRequest>(body, {"title", "username", "password", "requireEmail"},
                                      [](FieldReader& r, RegisterRequest& o) {
                                        if (auto e = r.Text("title", "TitleId", o.titleId)) return e;
                                        if (auto e = r.Text("username", "Username", o.username)) return e;
                                        if (auto e = r.Text("password", "Password", o.password)) return e;
                                        return r.Flag("requireEmail", "RequireEmail", o.requireEmail);
                                      });
}
template <>
Result<DisplayNameRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<DisplayNameRequest>(body, {"displayName"}, [](FieldReader& r, DisplayNameRequest& o) {
    return r.Text("displayName", "DisplayName", o.displayName);
  });
}
template <>
Result<LeaderboardRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<LeaderboardRequest>(body, {"statistic", "start", "max"},
                                         [](FieldReader& r, LeaderboardRequest& o) {
                                           if (auto e = r.Text("statistic", "Statistic", o.statistic))
                                             return e;
                                           // Start from the request's own defaults, so that an
                                           // absent field keeps them. Only type and size are
                                           // judged here: a negative number passes.
                                           std::int32_t start = o.start, max = o.max;
                                           if (auto e = r.Int32("start", "Start", start)) return e;
                                           if (auto e = r.Int32("max", "Max", max)) return e;
                                           o.start = start;
                                           o.max = max;
                                           // The type is spelled out because all returns of the
                                           // lambda must agree on one; a bare nullopt would not
                                           // compile beside the others.
                                           return std::optional<ServiceError>();
                                         });
}
template <>
Result<StatisticsRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<StatisticsRequest>(body, {"statistics"}, [](FieldReader& r, StatisticsRequest& o) {
    const json* list = r.Take("statistics");
    // Taken directly instead of through Text or Int32, which makes the list required: absent and
    // not a list are the same error.
    if (!list || !list->is_array())
      return std::optional(InvalidParameter("Statistics", "statistics must be a list."));
    for (const json& item : *list) {
      StatisticUpdate s;
      // Two members, with both names present, means exactly these two. The contains tests must
      // come before the lookups, as [] on a const object requires the key to exist.
      if (!item.is_object() || item.size() != 2 || !item.contains("name") || !item.contains("value") ||
          !item["name"].is_string())
        return std::optional(InvalidParameter("Statistics", "Each statistic is {name, value}."));
      s.name = item["name"].get<std::string>();
      if (auto e = FieldReader::ReadInt32(item["value"], "value", "Statistics", s.value)) return e;
      // Order and repeated names are kept as sent; nothing is merged here.
      o.statistics.push_back(std::move(s));
    }
    return std::optional<ServiceError>();
  });
}
template <>
Result<UserDataUpdateRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<UserDataUpdateRequest>(body, {"data"}, [](FieldReader& r, UserDataUpdateRequest& o) {
    const json* data = r.Take("data");
    // Required like the statistics list, but an empty object passes and adds no keys.
    if (!data || !data->is_object())
      return std::optional(InvalidParameter("Data", "data must be an object."));
    for (auto it = data->begin(); it != data->end(); ++it) {
      // A null is refused as well, so it cannot serve as a way to delete a key.
      if (!it->is_string()) return std::optional(InvalidParameter("Data", "Every value must be text."));
      o.data[it.key()] = it->get<std::string>();
    }
    return std::optional<ServiceError>();
  });
}
template <>
Result<UserDataRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<UserDataRequest>(body, {"playerId"}, [](FieldReader& r, UserDataRequest& o) {
    return r.Text("playerId", "PlayerId", o.playerId);
  });
}

template <>
Result<RunSubmitRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<RunSubmitRequest>(body, {"level", "replay"}, [](FieldReader& r, RunSubmitRequest& o) {
    // Starts at 0, not at the request's default: a request without a level is parsed as level 0.
    std::int32_t level = 0;
    if (auto e = r.Int32("level", "Level", level)) return e;
    o.level = level;
    std::string text;
    // An absent replay leaves the text empty, which decodes to an empty replay without an error.
    if (auto e = r.Text("replay", "Replay", text)) return e;
    std::optional<std::string> bytes = FromBase64(text);
    if (!bytes) return std::optional(InvalidParameter("Replay", "replay must be base64 text."));
    o.replay = std::move(*bytes);
    return std::optional<ServiceError>();
  });
}
template <>
Result<RunRequest> WireFormat::ParseRequest(std::string_view body) {
  return ReadRequest<RunRequest>(body, {"statistic", "playerId"}, [](FieldReader& r, RunRequest& o) {
    if (auto e = r.Text("statistic", "Statistic", o.statistic)) return e;
    return r.Text("playerId", "PlayerId", o.playerId);
  });
}

// --- replies: encode (service) -------------------------------------------------

template <>
std::string WireFormat::Encode(const LoginReply& r) {
  return Dump(json{{"ticket", r.ticket}, {"playerId", r.playerId}});
}
template <>
std::string WireFormat::Encode(const RegisterReply& r) {
  return Dump(json{{"ticket", r.ticket}, {"playerId", r.playerId}, {"username", r.username}});
}
template <>
std::string WireFormat::Encode(const DisplayNameReply& r) {
  return Dump(json{{"displayName", r.displayName}});
}
template <>
std::string WireFormat::Encode(const LeaderboardReply& r) {
  // An empty board prints as [], which the client's parser insists on.
  json entries = json::array();
  for (const LeaderboardEntry& e : r.entries) {
    json item{{"position", e.position}, {"playerId", e.playerId}, {"value", e.value}};
    // The name and the checked mark are written only when there is something to say; the client
    // reads their absence as no name and not verified.
    if (e.displayName) item["displayName"] = *e.displayName;
    if (e.verified) item["verified"] = true;
    entries.push_back(std::move(item));
  }
  return Dump(json{{"entries", entries}});
}
template <>
std::string WireFormat::Encode(const Empty&) {
  // An object rather than no text at all, because the client parses even an empty reply as one.
  return "{}";
}
template <>
std::string WireFormat::Encode(const UserDataReply& r) {
  json data = json::object();
  // Each value sits in an object of its own, {"value": ...}, unlike in the update request, where
  // the key maps straight to the text.
  for (const auto& [key, record] : r.data) data[key] = {{"value", record.value}};
  return Dump(json{{"data", data}});
}
template <>
std::string WireFormat::Encode(const RunSubmitReply& r) {
  return Dump(json{{"statistic", r.statistic}, {"value", r.value}, {"time", r.time}});
}
template <>
std::string WireFormat::Encode(const RunReply& r) {
  return Dump(json{{"value", r.value}, {"replay", ToBase64(r.replay)}});
}
template <>
std::string WireFormat::Encode(const ServiceError& e) {
  return Dump(json{{"code", e.code}, {"message", e.message}, {"details", e.details}});
}

// --- replies: parse (clients) --------------------------------------------------

template <>
Result<LoginReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  LoginReply r;
  // Both must be there as text, though an empty string passes. Further fields are not looked at,
  // so a reply can gain some without breaking this parser.
  if (!GetText(j.value(), "ticket", r.ticket) || !GetText(j.value(), "playerId", r.playerId))
    return MakeError(ErrorCode::BadReply);
  return r;
}
template <>
Result<RegisterReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  RegisterReply r;
  if (!GetText(j.value(), "ticket", r.ticket) || !GetText(j.value(), "playerId", r.playerId) ||
      !GetText(j.value(), "username", r.username))
    return MakeError(ErrorCode::BadReply);
  return r;
}
template <>
Result<DisplayNameReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  DisplayNameReply r;
  if (!GetText(j.value(), "displayName", r.displayName)) return MakeError(ErrorCode::BadReply);
  return r;
}
template <>
Result<LeaderboardReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  auto it = j.value().find("entries");
  if (it == j.value().end() || !it->is_array()) return MakeError(ErrorCode::BadReply);
  LeaderboardReply r;
  for (const json& item : *it) {
    LeaderboardEntry e;
    // One malformed entry fails the whole reply; no partial board is returned.
    if (!item.is_object() || !GetText(item, "playerId", e.playerId)) return MakeError(ErrorCode::BadReply);
    std::int32_t position = 0;
    // ReadInt32 returns an error or nothing, so a true result means failure. Its detail key is
    // empty because the error is dropped in favour of BadReply.
    if (!item.contains("position") || FieldReader::ReadInt32(item["position"], "position", "", position) ||
        !item.contains("value") || FieldReader::ReadInt32(item["value"], "value", "", e.value))
      return MakeError(ErrorCode::BadReply);
    e.position = position;
    std::string name;
    // Optional: a missing name, or one that is not text, leaves the entry without a name.
    if (GetText(item, "displayName", name)) e.displayName = name;
    const auto verified = item.find("verified");
    // Anything but a plain true counts as not verified. The type is tested first because get<bool>
    // throws on other types.
    e.verified = verified != item.end() && verified->is_boolean() && verified->get<bool>();
    r.entries.push_back(std::move(e));
  }
  return r;
}
template <>
Result<Empty> WireFormat::ParseReply(std::string_view body) {
  // The body must still be a JSON object, although its contents are ignored: a page of HTML does
  // not pass as success.
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  return Empty{};
}
template <>
Result<UserDataReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  auto it = j.value().find("data");
  if (it == j.value().end() || !it->is_object()) return MakeError(ErrorCode::BadReply);
  UserDataReply r;
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    std::string value;
    // As with board entries, a single bad record refuses the whole reply.
    if (!entry->is_object() || !GetText(*entry, "value", value)) return MakeError(ErrorCode::BadReply);
    r.data[entry.key()] = UserDataRecord{value};
  }
  return r;
}

template <>
Result<RunSubmitReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  RunSubmitReply r;
  const json& o = j.value();
  if (!GetText(o, "statistic", r.statistic) || !o.contains("value") ||
      FieldReader::ReadInt32(o["value"], "value", "", r.value) || !o.contains("time") ||
      !o["time"].is_number())
    return MakeError(ErrorCode::BadReply);
  // Any JSON number will do here, 12 as well as 12.5, unlike the value, which must be a whole
  // number.
  r.time = o["time"].get<float>();
  return r;
}
template <>
Result<RunReply> WireFormat::ParseReply(std::string_view body) {
  auto j = ParseReplyObject(body);
  if (!j.ok()) return j.error();
  RunReply r;
  const json& o = j.value();
  std::string text;
  if (!o.contains("value") || FieldReader::ReadInt32(o["value"], "value", "", r.value) ||
      !GetText(o, "replay", text))
    return MakeError(ErrorCode::BadReply);
  // Text that does not decode counts as a bad reply, while an empty replay is accepted.
  std::optional<std::string> bytes = FromBase64(text);
  if (!bytes) return MakeError(ErrorCode::BadReply);
  r.replay = std::move(*bytes);
  return r;
}

// Always gives an error to show. When the body is not the service's own error object, as with an
// HTML page sent with status 502, the result is BadReply with " (HTTP 502)" added to its message.
ServiceError WireFormat::ParseError(std::string_view body, int httpStatus) {
  ServiceError bad = MakeError(ErrorCode::BadReply);
  bad.message += " (HTTP " + std::to_string(httpStatus) + ")";
  auto j = ParseReplyObject(body);
  if (!j.ok()) return bad;
  const json& o = j.value();
  auto code = o.find("code");
  // The code is the one field required; without it the body is not taken for an error of the
  // service.
  if (code == o.end() || !code->is_number_integer()) return bad;
  ServiceError e;
  e.code = code->get<int>();
  // The result is ignored on purpose: without a message the error keeps its code and the default
  // text.
  GetText(o, "message", e.message);
  auto details = o.find("details");
  if (details != o.end() && details->is_object())
    for (auto it = details->begin(); it != details->end(); ++it) {
      // Details of an unexpected shape are skipped one by one, since the code and message are
      // useful without them.
      if (!it->is_array()) continue;
      for (const json& m : *it)
        if (m.is_string()) e.details[it.key()].push_back(m.get<std::string>());
    }
  return e;
}

}  // namespace moto::backend
