// Loads storage objects from the preference store and saves them back as JSON text.
//
// Load: the text under PrefKey is read into Data; when the key is absent the defaults are
// loaded (nothing is written until the first Save). The player must not lose a whole record
// over one bad field, so a text is read for all it holds: every member that reads is loaded,
// a member that does not (a string for a number, a fraction for a whole number, a number out
// of range) takes its default, a list element that does not read whole is left out, and
// text after the record is ignored. Such a text is first copied aside (see below) and one
// error names what took its default. A text of which nothing reads (not JSON, not an object,
// the text null, nesting too deep) is copied aside the same way and the load goes on as for
// an absent key. Either way AfterLoading runs.
//
// Copies aside: "<PrefKey>.unreadable", then ".unreadable.2" and ".unreadable.3" for later,
// different texts; once all three are taken the newest replaces the third, and a copy keeps
// at most the first 64 KiB of its text, so bad starts cannot make every later start heavier.
//
// Save: BeforeSaving runs, then the whole record replaces the text under PrefKey in memory;
// the store's end of frame commits it.
#pragma once

#include "engine/platform/PreferenceStore.h"
#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/JsonCodec.h"
#include "persistent_storage/RecordText.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace PersistentStorage {

template <class S>
concept StorageObject = std::derived_from<S, IStorageObject<typename S::DataType>> && Codable<typename S::DataType>;

class PersistentStorage {
 public:
  PersistentStorage() = delete;

  template <StorageObject S>
  static S& Load(S& storageObject, engine::PreferenceStore& store) {
    using TData = typename S::DataType;
    const std::string key(storageObject.PrefKey());
    bool loaded = false;
    if (const std::string* found = store.Find(key)) {
      const std::string text = *found;
      TData data{};
      ReadContext context(ReadOptions{.lenient = true});
      std::string error;
      bool trailing = false;
      Read read = ReadText(text, data, context, error, trailing);
      const std::string* last = store.Find(LastGoodKey(key));
      // A damaged member name reads as a member that is missing: a record this store wrote
      // holds every member the one before it held.
      if (read == Read::Whole && last && MembersFound<TData>(text) < MembersFound<TData>(*last)) {
        read = Read::Partly;
        context.failures.push_back({"", "a member the last good record holds is missing"});
      }
      if (read != Read::Whole) {
        // The copy lacks at most the last kLastGoodCopySeconds of play: better than a record
        // with a member at its default, and far better than a new game.
        TData previous{};
        ReadContext previousContext(ReadOptions{.lenient = true});
        std::string previousError;
        bool previousTrailing = false;
        if (last && ReadText(*last, previous, previousContext, previousError, previousTrailing) == Read::Whole) {
          const std::string lastText = *last;
          KeepUnreadable(store, key, text, read == Read::Nothing ? error : PartlyReadReason(context.failures, trailing),
                         Kept::LastGoodLoaded);
          storageObject.SetData(std::move(previous));
          store.SetString(key, lastText);
          loaded = true;
        } else if (read == Read::Partly) {
          storageObject.LoadDefaults();
          TakeDefaults(data, storageObject.Data(), context.failures);
          KeepUnreadable(store, key, text, PartlyReadReason(context.failures, trailing), Kept::PartlyLoaded);
          // What the key holds from here on is a record that reads whole, so that a save
          // never keeps the damaged text as the last good one.
          store.SetString(key, ToJson(data));
          storageObject.SetData(std::move(data));
          loaded = true;
        } else {
          KeepUnreadable(store, key, text, error, Kept::DefaultsLoaded);
        }
      } else {
        storageObject.SetData(std::move(data));
        loaded = true;
      }
    }
    if (!loaded) {
      storageObject.LoadDefaults();
      if (store.HasKey(key)) store.SetString(key, ToJson(storageObject.Data()));
    }
    storageObject.AfterLoading();
    return storageObject;
  }

  // For a storage object made on the spot: `field = Load(PlayerStorageObject(defaults), store)`.
  template <StorageObject S>
    requires(!std::is_lvalue_reference_v<S>)
  static S Load(S&& storageObject, engine::PreferenceStore& store) {
    Load(storageObject, store);
    return std::move(storageObject);
  }

  template <StorageObject S>
  static S& Save(S& storageObject, engine::PreferenceStore& store,
                 engine::PreferenceStore::Urgency urgency = engine::PreferenceStore::Urgency::Now) {
    return SaveText(storageObject, store, urgency, [](std::string& text, const auto& data) { AppendJson(text, data); });
  }

  // The same text, written through `writer`, which keeps the text of the record's lists
  // from one save to the next (a record saved on every hit, whose lists seldom change).
  template <StorageObject S>
  static S& Save(S& storageObject, engine::PreferenceStore& store, RecordText<typename S::DataType>& writer,
                 engine::PreferenceStore::Urgency urgency = engine::PreferenceStore::Urgency::Now) {
    return SaveText(storageObject, store, urgency,
                    [&writer](std::string& text, const auto& data) { writer.Write(text, data); });
  }

  // The key the copy of a record is kept under, for when the record does not read whole.
  static std::string LastGoodKey(std::string_view prefKey) { return std::string(prefKey) + ".last"; }
  // How many seconds of play the copy may lag behind the record. Rewriting it with every
  // commit doubled what a commit writes (two pages instead of one, some 3,500 commits an hour);
  // refreshed along with the first commit of the record after this long, it costs about one
  // page a half minute. Every flush (quitting, going to the background) makes it equal to the
  // record, so a record damaged between sessions costs nothing after a clean end, and at most
  // this much play after a crash.
  static constexpr float kLastGoodCopySeconds = 30.f;

  // The key an unreadable text of `prefKey` is kept under first.
  static std::string UnreadableKey(std::string_view prefKey) { return std::string(prefKey) + ".unreadable"; }
  static constexpr int kMaxUnreadableCopies = 3;
  static constexpr size_t kMaxUnreadableBytes = 64 * 1024;

 private:
  // Puts `text` under `key`, with a copy of the record kept under LastGoodKey(key) (see
  // kLastGoodCopySeconds).
  static void Replace(engine::PreferenceStore& store, std::string_view key, std::string text,
                      engine::PreferenceStore::Urgency urgency);

  // Save's steps around the writing of the record's text by `write(text, data)`.
  template <StorageObject S, class Write>
  static S& SaveText(S& storageObject, engine::PreferenceStore& store, engine::PreferenceStore::Urgency urgency,
                     Write&& write) {
    storageObject.BeforeSaving();
    std::string text;
    text.reserve(SizeHint(store, storageObject.PrefKey()));
    write(text, storageObject.Data());
    Replace(store, storageObject.PrefKey(), std::move(text), urgency);
    return storageObject;
  }

  enum class Read { Whole, Partly, Nothing };
  // Reads `text` leniently into `data`: Whole when every part of it read.
  template <class TData>
  static Read ReadText(const std::string& text, TData& data, ReadContext& context, std::string& error, bool& trailing) {
    std::optional<Json> json = ParseStoredJson(text, error, trailing);
    if (!json) return Read::Nothing;
    if (!Codec<TData>::Read(*json, data, context)) {
      error = context.error;
      return Read::Nothing;
    }
    return context.failures.empty() && !trailing ? Read::Whole : Read::Partly;
  }

  // How many of the record's members `text` names (0 when it is no object).
  template <class TData>
  static size_t MembersFound(const std::string& text) {
    std::string error;
    bool trailing = false;
    const std::optional<Json> json = ParseStoredJson(text, error, trailing);
    if (!json || !json->is_object()) return 0;
    const auto& object = json->get_ref<const Json::object_t&>();
    size_t found = 0, index = 0;
    std::apply([&](const auto&... member) { ((found += detail::FindMember(object, member.name, index++) ? 1 : 0), ...); },
               RecordMembers<TData>::Get());
    return found;
  }

  // What was loaded instead of a text that did not read whole.
  enum class Kept { PartlyLoaded, LastGoodLoaded, DefaultsLoaded };
  // Copies `text` aside (bounded) and logs one error saying what was loaded instead.
  static void KeepUnreadable(engine::PreferenceStore& store, const std::string& key, const std::string& text,
                             const std::string& reason, Kept instead);
  static std::string PartlyReadReason(const std::vector<ReadContext::Failure>& failures, bool trailing);

  // Members of the record itself that did not read take the default record's value; parts
  // further in keep their type's value, and list elements are already left out.
  template <class TData>
  static void TakeDefaults(TData& data, const TData& defaults, const std::vector<ReadContext::Failure>& failures) {
    for (const auto& failure : failures) {
      std::apply(
          [&](const auto&... member) {
            ((member.name == failure.member ? void(data.*member.pointer = defaults.*member.pointer) : void()), ...);
          },
          RecordMembers<TData>::Get());
    }
  }
  static size_t SizeHint(const engine::PreferenceStore& store, std::string_view key);
};

}  // namespace PersistentStorage
