// The bonuses of the wave choice, as one list: the rule that grants a bonus, its button, the
// script and command-line words and the checks all read this table, so a new kind is one
// entry here, one case of WaveState::Grant, one step in UpgradeConfig.json and one button (and,
// for the autoplayer, one case of app/BonusValuer.cpp's Value: what a pick is worth to it).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Plugins::Code::User::Upgrades {

class UpgradeConfig;

enum class BonusKind { Detail, Income, FireRate };

struct BonusKindEntry {
  BonusKind kind;
  std::string_view name;      // the word in scripts, on the command line and in the balance script
  std::string_view title;     // its button's title
  std::string_view subtitle;  // its button's second line; "{0}" is the step as an exact percentage
  uint32_t colour;            // its button's colour, 0xRRGGBB
  std::string_view icon;      // its button's picture: "Part", "Coin" or "Bolt"
  std::string_view node;      // its button's node, where assets/layout/ScreenLayout.json places it
};

// In the order of the buttons, top first.
inline constexpr std::array<BonusKindEntry, 3> kBonusKinds{{
    {BonusKind::Detail, "detail", "FREE PART", "a new part on the board", 0x2fb5a8, "Part", "GetDetailButton"},
    {BonusKind::Income, "income", "MORE MONEY", "+{0} money", 0xe8a317, "Coin", "IncomeButton"},
    {BonusKind::FireRate, "firerate", "FASTER FIRE", "+{0} fire rate", 0xf05a3a, "Bolt", "FireRateButton"},
}};

const BonusKindEntry& BonusKindOf(BonusKind kind);
std::optional<BonusKind> BonusKindNamed(std::string_view name);
// "detail, income or firerate": for messages that list the words.
std::string BonusKindWords();
// What a pick of `kind` adds to its multiplier (0 for a kind that adds none).
float BonusStep(const UpgradeConfig& config, BonusKind kind);
// The button's second line with the step written exactly: 0.0025 gives "+0.25% money".
std::string BonusSubtitle(const UpgradeConfig& config, BonusKind kind);
// A fraction as a percentage with as many decimals as it has (at most four): 0.0025 -> "0.25%".
std::string ExactPercent(double fraction);

}  // namespace Plugins::Code::User::Upgrades
