/*
 * Loads a content document and turns whatever goes wrong into one exception message. Parse stops
 * on a missing, refused or malformed file before any record is read. FailRead takes the reader's
 * error afterwards, splits its member path into steps and follows them through the parsed document
 * to name the entries passed. Both finish in Fail, which throws, so code after a failed check can
 * rely on the value being there.
 */
#include "scenes/content/ContentFile.h"

#include "persistent_storage/AssetText.h"

#include <vector>

namespace scenes::content {
namespace {

using PersistentStorage::ConfigError;
using PersistentStorage::Json;

// One stretch of a member path. At least one of the two is set, and an index belongs to the member
// beside it.
struct Step {
  std::string member;  // empty for a bare index
  std::optional<size_t> index;
};

// "templates[2].parts[1].hpPercent" -> templates[2], parts[1], hpPercent.
std::vector<Step> Steps(const std::string& path) {
  std::vector<Step> steps;
  size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      if (close == std::string::npos) break;
      size_t index = 0;
      for (size_t k = i + 1; k < close; ++k) index = index * 10 + static_cast<size_t>(path[k] - '0');
      // Only the first index joins its member; a further one gets a bare step, so "order[0][1]"
      // becomes order[0], then [1].
      if (!steps.empty() && !steps.back().index) steps.back().index = index;
      else steps.push_back({{}, index});
      i = close + 1;
      continue;
    }
    const size_t end = path.find_first_of(".[", i);
    steps.push_back({path.substr(i, end == std::string::npos ? std::string::npos : end - i), std::nullopt});
    i = end == std::string::npos ? path.size() : end;
  }
  return steps;
}

// Writes the steps from `from` on back as a path; a bare index gets no dot before it. Empty when
// no steps remain.
std::string Join(const std::vector<Step>& steps, size_t from) {
  std::string text;
  for (size_t i = from; i < steps.size(); ++i) {
    if (!steps[i].member.empty()) {
      if (!text.empty()) text += '.';
      text += steps[i].member;
    }
    if (steps[i].index) text += '[' + std::to_string(*steps[i].index) + ']';
  }
  return text;
}

}  // namespace

std::string ContentFile::Entry(std::string_view list, size_t index, std::string_view name) {
  std::string text = std::string(list) + '[' + std::to_string(index) + ']';
  if (!name.empty()) text += " \"" + std::string(name) + '"';
  return text;
}

void ContentFile::Fail(const std::filesystem::path& path, std::string_view entry, std::string_view message) {
  std::string text = "Content asset " + path.string() + ": ";
  if (!entry.empty()) text += std::string(entry) + ": ";
  throw ConfigError(text + std::string(message));
}

Json ContentFile::Parse(const std::filesystem::path& path) {
  const PersistentStorage::AssetText read = PersistentStorage::ReadAssetText(path);
  if (read.status == PersistentStorage::AssetText::Status::Missing) Fail(path, "", "missing (the game is built from it)");
  if (read.status == PersistentStorage::AssetText::Status::Refused) Fail(path, "", read.error);
  std::string error;
  std::optional<Json> json = PersistentStorage::ParseJson(read.text, error);
  if (!json) Fail(path, "", "not valid JSON: " + error);
  return std::move(*json);
}

void ContentFile::FailRead(const std::filesystem::path& path, const Json& json,
                           const PersistentStorage::ReadContext& context) {
  // The reader words its error as `member "<path>": <why>`; here the path is split into the
  // entries it passes through (list elements that are objects, named by their "name") and
  // the member within the last of them.
  const std::vector<Step> steps = Steps(context.member);
  std::string entries;
  size_t memberFrom = 0;
  const Json* at = &json;
  for (size_t i = 0; i < steps.size() && at; ++i) {
    const Step& step = steps[i];
    if (!step.member.empty()) {
      // A member the document leaves out can still fail its range check, so the walk ends here and
      // the rest of the path stays in the member part.
      if (!at->is_object() || !at->contains(step.member)) break;
      at = &(*at)[step.member];
    }
    if (!step.index) continue;
    if (!at->is_array() || *step.index >= at->size()) break;
    at = &(*at)[*step.index];
    // A plain element is no entry: for "stages[1].turnOn[0]" the entry stays stages[1] and the
    // member reads "turnOn[0]".
    if (!at->is_object()) break;
    std::string name;
    if (auto it = at->find("name"); it != at->end() && it->is_string()) name = it->get<std::string>();
    if (!entries.empty()) entries += " > ";
    entries += Entry(step.member.empty() ? std::string("[]") : step.member, *step.index, name);
    memberFrom = i + 1;
  }
  std::string why = context.error;
  const std::string prefix = "member \"" + context.member + "\": ";
  // Drops the full path from the reader's wording, since the shortened one is put in front below.
  if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
  const std::string member = Join(steps, memberFrom);
  Fail(path, entries, member.empty() ? why : "member \"" + member + "\": " + why);
}

}  // namespace scenes::content
