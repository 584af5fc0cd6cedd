// The platform-neutral part of the preference store: the values in memory, what changed since
// the last hand-over, and the generations; the platform's writer commits what is handed over.
#include "engine/platform/PreferenceStore.h"

namespace engine {

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
  if (writer_) {
    Flush();
    writer_.reset();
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

void PreferenceStore::SetString(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  if (!changed_.contains(key)) changed_.insert(it->first);
}

uint64_t PreferenceStore::EndFrame() {
  if (changed_.empty()) return 0;
  ++handedGeneration_;
  if (writer_) {
    Writer::Batch batch;
    batch.reserve(changed_.size());
    for (const auto& key : changed_) batch.emplace(key, values_.find(key)->second);
    writer_->Hand(std::move(batch), handedGeneration_);
  }
  changed_.clear();
  return handedGeneration_;
}

bool PreferenceStore::Flush() {
  EndFrame();
  if (!writer_) return true;
  return writer_->WaitFor(handedGeneration_);
}

PreferenceStore::Stats PreferenceStore::GetStats() const {
  if (!writer_) return Stats{handedGeneration_, handedGeneration_, 0, 0};
  return writer_->GetStats();
}

void PreferenceStore::SetCommitHookForTesting(CommitHook hook) {
  if (writer_) writer_->SetHook(std::move(hook));
}

void PreferenceStore::SetMaxPageCountForTesting(int64_t pages) {
  if (writer_) writer_->SetMaxPageCount(pages);
}

}  // namespace engine
