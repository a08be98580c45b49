// SignInOtomatik, cloud mirroring: one user-data key per change of what the
// player owns (tried at most three times), and after each sign-in the
// account's keys read back into the progress store's cloud copy.
#include <charconv>

#include "online/SignInOtomatik.h"
#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {

constexpr const char* kCoinKey = "coin";
constexpr const char* kNoAdsKey = "noads";

// The number after `prefix` in `key` when it lies in first..last and is
// written the plain way ("motor5", not "motor05"); 0 otherwise.
int KeyNumber(const std::string& key, const std::string& prefix, int first, int last) {
  if (key.rfind(prefix, 0) != 0) return 0;
  const std::string digits = key.substr(prefix.size());
  for (int n = first; n <= last; ++n)
    if (digits == std::to_string(n)) return n;
  return 0;
}

bool ParseDecimal(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

void SignInOtomatik::SendUserCoinData(int coin) {
  if (SignedIn()) WriteUserData(kCoinKey, std::to_string(coin));
}
void SignInOtomatik::SendUserNoAdsData() {
  if (SignedIn()) WriteUserData(kNoAdsKey, "1");
}
void SignInOtomatik::SendUserLevelPacketData(int levelPaketNumber) {
  if (SignedIn() && levelPaketNumber >= 2 && levelPaketNumber <= 5)
    WriteUserData("levelpaket" + std::to_string(levelPaketNumber), "1");
}
void SignInOtomatik::SendUserMotorData(int alinanMotor) {
  if (SignedIn() && alinanMotor >= 2 && alinanMotor <= 11)
    WriteUserData("motor" + std::to_string(alinanMotor), "1");
}
void SignInOtomatik::SendUserDriverData(int alinanAdam) {
  if (SignedIn() && alinanAdam >= 2 && alinanAdam <= 8)
    WriteUserData("adam" + std::to_string(alinanAdam), "1");
}

int* SignInOtomatik::RetryCounter(const std::string& key) {
  if (key == kCoinKey) return &coinSayac;
  if (key == kNoAdsKey) return &noadsSayac;
  if (int n = KeyNumber(key, "levelpaket", 2, 5)) return &levelPaketSayac[n - 2];
  if (int n = KeyNumber(key, "motor", 2, 11)) return &motorSayac[n - 2];
  if (int n = KeyNumber(key, "adam", 2, 8)) return &adamSayac[n - 2];
  return nullptr;
}

// A failure is repeated while the key's counter is at most 1: three tries
// per change, then none until a write of that key succeeds. A coin write is
// repeated with the balance at the time of the failure.
void SignInOtomatik::WriteUserData(const std::string& key, const std::string& value) {
  BackendClient* backend = Backend();
  if (!backend) return;
  Ref<SignInOtomatik> self(this);
  backend->UpdateUserData(
      online::UserDataUpdateRequest{{{key, value}}},
      [self, key](const online::NoReply&) {
        if (int* counter = self ? self->RetryCounter(key) : nullptr) *counter = 0;
      },
      [self, key, value](const online::ServiceError&) {
        int* counter = self ? self->RetryCounter(key) : nullptr;
        if (!counter || *counter > 1) return;
        playerPrefsDegerleri* store = self->Store();
        const std::string again = key == kCoinKey && store ? std::to_string(store->coin) : value;
        self->WriteUserData(key, again);
        ++*counter;
      });
}

void SignInOtomatik::GetUserData() {
  BackendClient* backend = SignedIn() ? Backend() : nullptr;
  if (!backend) return;
  backend->GetUserData(
      online::UserDataRequest{engine().prefs().GetString(prefkeys::kPlayfabId)},
      [self = Ref<SignInOtomatik>(this)](const online::UserDataReply& reply) {
        if (self && self->ApplyUserData(reply) && self->Store()) self->Store()->playfabSuccess = true;
      },
      [](const online::ServiceError&) {});
}

// False when there was nothing to merge or a value was not a number (the
// fields set before it keep their new values).
bool SignInOtomatik::ApplyUserData(const online::UserDataReply& reply) {
  playerPrefsDegerleri* store = Store();
  if (!store || reply.data.empty()) return false;
  for (const auto& [key, record] : reply.data) {
    int* field = nullptr;
    if (key == kCoinKey)
      field = &store->playfabCoin;
    else if (key == kNoAdsKey)
      field = &store->playfabNoAds;
    else if (int n = KeyNumber(key, "levelpaket", 2, 5))
      field = &store->playfabAlinanLevelPacket[n - 2];
    else if (int n = KeyNumber(key, "motor", 2, 11))
      field = &store->playfabAinanMotor[n - 2];
    else if (int n = KeyNumber(key, "adam", 2, 8))
      field = &store->playfabAlinanAdam[n - 2];
    if (!field) continue;
    int parsed = 0;
    if (!ParseDecimal(record.value, parsed)) return false;
    *field = parsed;
  }
  return true;
}

}  // namespace moto
