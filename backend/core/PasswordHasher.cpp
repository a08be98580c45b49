#include "backend/core/PasswordHasher.h"

#include <argon2.h>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace moto::backend {

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::uint32_t kLanes = 1;
// Past these a stored hash is not one this server made or would make.
constexpr std::uint32_t kMaxMemoryKiB = 4u * 1024u * 1024u;
constexpr std::uint32_t kMaxPasses = 1000;
constexpr std::uint32_t kMaxLanes = 255;
constexpr std::size_t kMaxPartBytes = 1024;

// The block the calling thread's hash runs in: Argon2 asks for its memory
// through allocate_cbk, which takes no argument for state.
thread_local PasswordHasher::Block* lent = nullptr;

int LendBlock(std::uint8_t** memory, std::size_t bytes);
void ReturnBlock(std::uint8_t*, std::size_t) {}  // Argon2 has wiped it; the slot keeps it

// Runs Argon2id over `parts`' salt and costs into `out`.
int RunArgon2id(const EncodedArgon2id& parts, std::string_view password, std::uint8_t* out,
                std::size_t outBytes) {
  argon2_context c{};
  c.out = out;
  c.outlen = static_cast<std::uint32_t>(outBytes);
  // Argon2 writes to the password only when asked to clear it (flags 0).
  c.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(password.data()));
  c.pwdlen = static_cast<std::uint32_t>(password.size());
  c.salt = const_cast<std::uint8_t*>(parts.salt.data());
  c.saltlen = static_cast<std::uint32_t>(parts.salt.size());
  c.t_cost = parts.passes;
  c.m_cost = parts.memoryKiB;
  c.lanes = parts.lanes;
  c.threads = 1;  // all lanes on the hashing thread: the pool bounds the cores
  c.version = ARGON2_VERSION_13;
  c.allocate_cbk = LendBlock;
  c.free_cbk = ReturnBlock;
  c.flags = ARGON2_DEFAULT_FLAGS;
  return argon2id_ctx(&c);
}

[[noreturn]] void Fail(int code) {
  if (code == ARGON2_MEMORY_ALLOCATION_ERROR) throw std::runtime_error("password hashing ran out of memory");
  throw std::runtime_error(std::string("password hashing failed: ") + argon2_error_message(code));
}

// Takes `prefix` then an unsigned number from the front of `text`.
bool TakeNumber(std::string_view& text, std::string_view prefix, std::uint32_t& value) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || next == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(next - text.data()));
  return true;
}

bool TakeBase64(std::string_view text, std::vector<std::uint8_t>& bytes) {
  if (text.empty() || text.size() > kMaxPartBytes * 4 / 3 + 4) return false;
  bytes.resize(text.size() * 3 / 4 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0)
    return false;
  bytes.resize(length);
  return true;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  text.resize(text.find('\0'));
  return text;
}

}  // namespace

struct PasswordHasher::Block {
  std::uint8_t* data = nullptr;
  std::size_t bytes = 0;
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { std::free(data); }
};

namespace {

int LendBlock(std::uint8_t** memory, std::size_t bytes) {
  PasswordHasher::Block& block = *lent;
  if (block.bytes < bytes) {
    std::free(block.data);
    block.bytes = 0;
    block.data = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!block.data) return ARGON2_MEMORY_ALLOCATION_ERROR;
    block.bytes = bytes;
  }
  *memory = block.data;
  return ARGON2_OK;
}

}  // namespace

std::optional<EncodedArgon2id> DecodeArgon2id(std::string_view text) {
  EncodedArgon2id parts;
  std::uint32_t version = 0;
  if (!TakeNumber(text, "$argon2id$v=", version) || version != ARGON2_VERSION_13 ||
      !TakeNumber(text, "$m=", parts.memoryKiB) || !TakeNumber(text, ",t=", parts.passes) ||
      !TakeNumber(text, ",p=", parts.lanes) || text.substr(0, 1) != "$")
    return std::nullopt;
  text.remove_prefix(1);
  const auto dollar = text.find('$');
  if (dollar == std::string_view::npos || !TakeBase64(text.substr(0, dollar), parts.salt) ||
      !TakeBase64(text.substr(dollar + 1), parts.hash))
    return std::nullopt;
  if (parts.lanes < 1 || parts.lanes > kMaxLanes || parts.passes < ARGON2_MIN_TIME ||
      parts.passes > kMaxPasses || parts.memoryKiB < 8 * parts.lanes || parts.memoryKiB > kMaxMemoryKiB ||
      parts.salt.size() < ARGON2_MIN_SALT_LENGTH || parts.hash.size() < ARGON2_MIN_OUTLEN)
    return std::nullopt;
  return parts;
}

std::string EncodeArgon2id(const EncodedArgon2id& parts) {
  return "$argon2id$v=" + std::to_string(ARGON2_VERSION_13) + "$m=" + std::to_string(parts.memoryKiB) +
         ",t=" + std::to_string(parts.passes) + ",p=" + std::to_string(parts.lanes) + "$" +
         Base64(parts.salt) + "$" + Base64(parts.hash);
}

PasswordHasher::PasswordHasher(PasswordHashSettings settings) : settings_(settings) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  settings_.opsLimit = std::clamp<unsigned long long>(settings_.opsLimit, ARGON2_MIN_TIME, kMaxPasses);
  settings_.memLimitBytes =
      std::clamp<std::size_t>(settings_.memLimitBytes, 8 * 1024, std::size_t{kMaxMemoryKiB} * 1024);
  const int slots = std::max(1, settings_.concurrentHashes);
  slots_ = std::make_unique<std::counting_semaphore<>>(slots);
  for (int i = 0; i < slots; ++i) idleBlocks_.push_back(std::make_unique<Block>());
  decoy_ = Hash("decoy password");
}

PasswordHasher::~PasswordHasher() = default;

// Holds one hashing slot and its block for a scope, the block lent to the
// calling thread's Argon2.
class PasswordHasher::Slot {
 public:
  explicit Slot(const PasswordHasher& owner) : owner_(owner) {
    owner_.slots_->acquire();
    std::lock_guard lock(owner_.blocksMutex_);
    block_ = std::move(owner_.idleBlocks_.back());
    owner_.idleBlocks_.pop_back();
    lent = block_.get();
  }
  ~Slot() {
    lent = nullptr;
    {
      std::lock_guard lock(owner_.blocksMutex_);
      owner_.idleBlocks_.push_back(std::move(block_));
    }
    owner_.slots_->release();
  }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  const PasswordHasher& owner_;
  std::unique_ptr<Block> block_;
};

std::string PasswordHasher::Hash(std::string_view password) const {
  EncodedArgon2id parts;
  parts.memoryKiB = static_cast<std::uint32_t>(settings_.memLimitBytes / 1024);
  parts.passes = static_cast<std::uint32_t>(settings_.opsLimit);
  parts.lanes = kLanes;
  parts.salt.resize(kSaltBytes);
  randombytes_buf(parts.salt.data(), parts.salt.size());
  parts.hash.resize(kHashBytes);
  const Slot slot(*this);
  if (const int code = RunArgon2id(parts, password, parts.hash.data(), parts.hash.size()); code != ARGON2_OK)
    Fail(code);
  return EncodeArgon2id(parts);
}

bool PasswordHasher::Verify(const std::string& encodedHash, std::string_view password) const {
  const auto parts = DecodeArgon2id(encodedHash);
  if (!parts) return false;
  std::vector<std::uint8_t> computed(parts->hash.size());
  const Slot slot(*this);
  if (const int code = RunArgon2id(*parts, password, computed.data(), computed.size()); code != ARGON2_OK)
    Fail(code);
  return sodium_memcmp(computed.data(), parts->hash.data(), computed.size()) == 0;
}

bool PasswordHasher::NeedsRehash(const std::string& encodedHash) const {
  const auto parts = DecodeArgon2id(encodedHash);
  return !parts || parts->memoryKiB != settings_.memLimitBytes / 1024 ||
         parts->passes != settings_.opsLimit || parts->lanes != kLanes || parts->salt.size() != kSaltBytes ||
         parts->hash.size() != kHashBytes;
}

void PasswordHasher::VerifyNothing(std::string_view password) const { (void)Verify(decoy_, password); }

std::size_t PasswordHasher::MemoryBytes() const {
  std::lock_guard lock(blocksMutex_);
  std::size_t bytes = 0;
  for (const auto& b : idleBlocks_) bytes += b->bytes;
  return bytes;  // of the slots not hashing now
}

}  // namespace moto::backend
