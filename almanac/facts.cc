/*
 * Gives the enumerators of the almanac their words for the page. Each function returns a view of a
 * string literal, which stays valid for the whole run.
 */
#include "almanac/facts.h"

namespace zkp {

std::string_view nameOf(GameEnd end) {
  switch (end) {
    case GameEnd::Bankrupt: return "bankrupt";
    case GameEnd::Fired: return "fired";
    case GameEnd::Fault: return "fault";
    case GameEnd::Left: return "left";
    // The last case leaves the switch for the return below, so that every path returns a value.
    // Without a default, compilers can warn when a new enumerator is not handled here.
    case GameEnd::Running: break;
  }
  return "running";
}

std::string_view nameOf(CampaignKind kind) {
  switch (kind) {
    case CampaignKind::Free: return "free";
    case CampaignKind::Daytime: return "daytime";
    case CampaignKind::PrimeTime: break;
  }
  return "prime time";
}

std::string_view nameOf(TitleOutcome outcome) {
  switch (outcome) {
    case TitleOutcome::None: return "none";
    case TitleOutcome::Defended: return "defended";
    case TitleOutcome::Changed: break;
  }
  return "changed";
}

std::string_view nameOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Won: return "won";
    case Verdict::Lost: return "lost";
    case Verdict::Level: break;
  }
  return "level";
}

}  // namespace zkp
