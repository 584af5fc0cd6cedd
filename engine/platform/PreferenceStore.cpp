// The platform-neutral part of the preference store: the values in memory, what changed since
// the last hand-over, and the generations; the platform's writer commits what is handed over.
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
  if (!writer_) return;
  // Right after a flush that failed, with nothing set since, another try would only wait out
  // the same lock or the same full disk.
  if (!lastFlushFailed_ || !changed_.empty() || !waiting_.empty()) Flush();
  // A commit still under way finishes here: only what it did not cover is lost.
  writer_->Close();
  // Asked after Close, when the stats are final, and before the reset, because UnsavedKeys returns
  // an empty list once there is no writer.
  const std::vector<std::string> lost = UnsavedKeys();
  writer_.reset();
  if (!lost.empty()) {
    std::string names;
    for (const auto& key : lost) names += (names.empty() ? "\"" : ", \"") + key.substr(0, 80) + "\"";
    Log::Error("Preference store " + path_.string() + ": closed without saving the newest text of " + names);
  }
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it != values_.end() ? it->second : std::string(fallback);
}

const std::string* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it != values_.end() ? &it->second : nullptr;
}

void PreferenceStore::SetString(std::string_view key, std::string value, Urgency urgency) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  if (changed_.contains(key)) return;  // already going at the end of this frame
  if (urgency == Urgency::CanWait) {
    // Timed from the first waiting change. Later ones do not restart the clock, so a steady stream
    // of them cannot put off the hand-over.
    if (waiting_.empty()) waitedSeconds_ = 0.f;
    if (!waiting_.contains(key)) waiting_.insert(it->first);
    return;
  }
  // An urgent change takes its key out of waiting_, so a key is never in both sets.
  if (auto w = waiting_.find(key); w != waiting_.end()) waiting_.erase(w);
  changed_.insert(it->first);
}

void PreferenceStore::KeepCopy(std::string_view key, std::string_view copyKey, float refreshSeconds) {
  if (KeepsCopy(key)) return;
  // The clock starts now, so a copy already in the store is left alone until refreshSeconds have
  // passed; a missing one is due at once.
  copies_.push_back(Copy{std::string(key), std::string(copyKey), refreshSeconds, clockSeconds_});
}

bool PreferenceStore::KeepsCopy(std::string_view key) const {
  return std::any_of(copies_.begin(), copies_.end(), [&](const Copy& copy) { return copy.key == key; });
}

void PreferenceStore::RefreshCopies(bool all) {
  for (auto& copy : copies_) {
    const auto text = values_.find(copy.key);
    if (text == values_.end()) continue;
    const auto held = values_.find(copy.copyKey);
    // With refreshSeconds 60 and a copy written at 100, a change of the key handed over at 130
    // leaves the copy alone, and one at 160 rewrites it.
    const bool due = held == values_.end() || clockSeconds_ - copy.writtenAt >= copy.refreshSeconds;
    if (!all && !(due && changed_.contains(copy.key))) continue;
    // Stamped even when the texts already match, since the copy is known to be current at this
    // moment.
    copy.writtenAt = clockSeconds_;
    if (held != values_.end() && held->second == text->second) continue;
    std::string value = text->second;
    if (held != values_.end())
      held->second = std::move(value);
    else
      values_.emplace(copy.copyKey, std::move(value));
    if (auto w = waiting_.find(copy.copyKey); w != waiting_.end()) waiting_.erase(w);
    changed_.insert(copy.copyKey);
  }
}

// With frames of 0.25 s a lone waiting change goes out at the fourth call, when the wait reaches
// 1.0. One urgent change skips the wait and takes the waiting ones along.
uint64_t PreferenceStore::EndFrame(float frameSeconds) {
  clockSeconds_ += frameSeconds;
  if (changed_.empty()) {
    if (waiting_.empty()) return 0;
    waitedSeconds_ += frameSeconds;
    if (waitedSeconds_ < kLongestWaitSeconds) return 0;
  }
  return EndFrame();
}

uint64_t PreferenceStore::EndFrame() {
  if (!waiting_.empty()) {
    changed_.merge(waiting_);
    waiting_.clear();
  }
  // Runs after the merge, so keys that waited count as changed too, and before the batch is built,
  // so the copies travel in the same generation as their texts.
  if (!copies_.empty() && !changed_.empty()) RefreshCopies(false);
  if (changed_.empty()) return 0;
  ++handedGeneration_;
  lastFlushFailed_ = false;
  if (writer_) {
    Writer::Batch batch;
    batch.reserve(changed_.size());
    for (const auto& key : changed_) {
      // The text is copied because values_ goes on serving reads. The lookup finds every changed
      // key, as nothing here removes one from values_.
      batch.emplace(key, values_.find(key)->second);
      handedIn_.insert_or_assign(key, handedGeneration_);
    }
    writer_->Hand(std::move(batch), handedGeneration_);
  }
  changed_.clear();
  return handedGeneration_;
}

// Copies are refreshed first so that this hand-over includes them. The wait is for
// handedGeneration_, not EndFrame's result, which is 0 when nothing changed: earlier hand-overs
// may still be uncommitted. The failure flag is set last because EndFrame clears it.
bool PreferenceStore::Flush() {
  RefreshCopies(true);
  EndFrame();
  if (!writer_) return true;
  lastFlushFailed_ = !writer_->WaitFor(handedGeneration_);
  return !lastFlushFailed_;
}

std::vector<std::string> PreferenceStore::UnsavedKeys() const {
  std::vector<std::string> keys;
  if (!writer_) return keys;
  // If 7 is committed, a key handed over in generation 8 is listed, and one from 5 only if it was
  // set again since and so is in changed_ or waiting_.
  const uint64_t committed = writer_->GetStats().committedGeneration;
  for (const auto& [key, generation] : handedIn_)
    if (generation > committed) keys.push_back(key);
  for (const auto* pending : {&changed_, &waiting_})
    for (const auto& key : *pending)
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool PreferenceStore::IsKeepingProgress() const {
  if (!writer_) return !fileAsked_;
  return !writer_->GetStats().failing;
}

PreferenceStore::Stats PreferenceStore::GetStats() const {
  // In memory there is nothing to commit, so each generation handed over counts as committed.
  if (!writer_) return Stats{handedGeneration_, handedGeneration_, 0, 0};
  return writer_->GetStats();
}

void PreferenceStore::SetCommitHookForTesting(CommitHook hook) {
  if (writer_) writer_->SetHook(std::move(hook));
}

void PreferenceStore::SetFlushBudgetsForTesting(FlushBudgets budgets) {
  if (writer_) writer_->SetFlushBudgets(budgets);
}

// Does nothing for a memory-only store: the hook is not kept, as only a writer can hold it.
void PreferenceStore::SetNewFileHook(NewFileHook hook) {
  if (writer_) writer_->SetNewFileHook(std::move(hook));
}

void PreferenceStore::SetMaxPageCountForTesting(int64_t pages) {
  if (writer_) writer_->SetMaxPageCount(pages);
}

}  // namespace engine
