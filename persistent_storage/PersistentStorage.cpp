/*
 * Does the store work behind Load and Save that needs no record type. A save ends in Replace,
 * which puts the finished JSON text under the record's key. A load that meets a damaged text words
 * the damage with PartlyReadReason, then has KeepUnreadable set that text aside and log what was
 * loaded instead. The preference store holds all state between calls.
 */
#include "persistent_storage/PersistentStorage.h"

#include "engine/core/Log.h"

namespace PersistentStorage {

void PersistentStorage::Replace(engine::PreferenceStore& store, std::string_view key, std::string text,
                                engine::PreferenceStore::Urgency urgency) {
  // Load writes with SetString directly, so the first Save of a key is what asks for its last good
  // copy.
  if (!store.KeepsCopy(key)) store.KeepCopy(key, LastGoodKey(key), kLastGoodCopySeconds);
  store.SetString(key, std::move(text), urgency);
}

void PersistentStorage::KeepUnreadable(engine::PreferenceStore& store, const std::string& key, const std::string& text,
                                       const std::string& reason, Kept instead) {
  // Cut before the comparison below: slots hold cut texts, so a longer text compared whole would
  // never match its own copy.
  const std::string kept = text.substr(0, kMaxUnreadableBytes);
  std::string target;
  bool alreadyKept = false;
  // Stops at the first slot that is free or already holds this text: with ".unreadable" taken by
  // another text and ".unreadable.2" absent, n = 2 is chosen.
  for (int n = 1; n <= kMaxUnreadableCopies && target.empty(); ++n) {
    const std::string slot = n == 1 ? UnreadableKey(key) : UnreadableKey(key) + "." + std::to_string(n);
    const std::string* copy = store.Find(slot);
    if (!copy || *copy == kept) {
      target = slot;
      alreadyKept = copy != nullptr;
    }
  }
  // All taken by other texts: the newest replaces the last, the first ones stay.
  if (target.empty()) target = UnreadableKey(key) + "." + std::to_string(kMaxUnreadableCopies);
  if (!alreadyKept) store.SetString(target, kept);
  const std::string where = std::string(alreadyKept ? "was already kept" : "is kept") + " under \"" + target + "\"" +
                            (kept.size() < text.size() ? " (its first " + std::to_string(kept.size()) + " bytes)" : "");
  if (instead == Kept::LastGoodLoaded)
    engine::Log::Error("Stored record \"" + key + "\" does not read whole (" + reason.substr(0, 600) +
                       "); the last good record is loaded instead (it lacks at most the last " +
                       std::to_string(static_cast<int>(kLastGoodCopySeconds)) + " s of play); its text " +
                       where);
  else if (instead == Kept::PartlyLoaded)
    engine::Log::Error("Stored record \"" + key + "\" is partly unreadable (" + reason.substr(0, 600) +
                       "); what could not be read takes its default and the rest is loaded; its text " + where);
  else
    engine::Log::Error("Stored record \"" + key + "\" cannot be read (" + reason.substr(0, 300) + "); its text " + where +
                       " and the defaults are used");
}

std::string PersistentStorage::PartlyReadReason(const std::vector<ReadContext::Failure>& failures, bool trailing) {
  std::string reason;
  for (const auto& failure : failures) {
    if (!reason.empty()) reason += "; ";
    reason += failure.error;
  }
  // Trailing text alone also makes a read Partly, so the reason is not empty even without
  // failures.
  if (trailing) reason += std::string(reason.empty() ? "" : "; ") + "text after the record is ignored";
  return reason;
}

size_t PersistentStorage::SizeHint(const engine::PreferenceStore& store, std::string_view key) {
  const std::string* previous = store.Find(key);
  // Only a reservation: a previous text of 500 bytes reserves 516, and a longer record still fits
  // by growing the string.
  return previous ? previous->size() + 16 : 256;
}

}  // namespace PersistentStorage
