/*
 * Looks up bonus kinds in kBonusKinds by value or by word, and builds the texts that describe
 * them. BonusSubtitle joins the pieces: the entry's subtitle, the step BonusStep reads from the
 * config, and ExactPercent to write it.
 */
#include "game/upgrades/BonusKinds.h"

#include "game/upgrades/UpgradeConfig.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Plugins::Code::User::Upgrades {

const BonusKindEntry& BonusKindOf(BonusKind kind) {
  for (const auto& entry : kBonusKinds)
    if (entry.kind == kind) return entry;
  throw std::logic_error("BonusKindOf: a bonus kind without an entry in kBonusKinds");
}

std::optional<BonusKind> BonusKindNamed(std::string_view name) {
  for (const auto& entry : kBonusKinds)
    if (entry.name == name) return entry.kind;
  // The match is exact and case-sensitive, so an unknown word gives an empty optional, not an
  // exception.
  return std::nullopt;
}

std::string BonusKindWords() {
  std::string words;
  for (size_t i = 0; i < kBonusKinds.size(); ++i) {
    // Only the last word gets " or ": with three entries, i = 1 adds ", " and i = 2 adds " or ".
    if (i > 0) words += i + 1 == kBonusKinds.size() ? " or " : ", ";
    words += kBonusKinds[i].name;
  }
  return words;
}

float BonusStep(const UpgradeConfig& config, BonusKind kind) {
  switch (kind) {
    case BonusKind::Detail: return 0.f;
    case BonusKind::Income: return config.AdditionalEnemyDeadBonusMultiplier();
    case BonusKind::FireRate: return config.AdditionalFireRate();
  }
  return 0.f;
}

std::string ExactPercent(double fraction) {
  // The authored step is a float: its shortest decimal form, not its binary expansion, is what
  // the designer wrote, so the percentage is rounded to four decimals before trailing zeros go.
  double percent = std::round(fraction * 100.0 * 10000.0) / 10000.0;
  if (percent == 0.0) percent = 0.0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", percent);
  std::string s(text);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the loop above, so whole numbers keep their own zeros: "100.0000" becomes
  // "100." and then "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s + "%";
}

std::string BonusSubtitle(const UpgradeConfig& config, BonusKind kind) {
  std::string text(BonusKindOf(kind).subtitle);
  if (const size_t at = text.find("{0}"); at != std::string::npos)
    text.replace(at, 3, ExactPercent(static_cast<double>(BonusStep(config, kind))));
  return text;
}

}  // namespace Plugins::Code::User::Upgrades
