#include "show/card_file.h"

#include <array>

namespace zkp {
namespace {

constexpr PrintTarget kCard = PrintTarget::CardFile;
using Sep = PrintSeparator;

}  // namespace

// Each operation names itself to the console first, so that a card fault
// reports the operation it met.

void openCard(Console& console, std::string_view showName, std::string_view promoterName) {
  console.setCardPlace(CardPlace::OpenCard);
  console.openCard();
  console.printText(showName, Sep::Comma, kCard);
  // Two numeric fields that nothing gives a value: both written as 0.
  console.printNumber(0.0f, Sep::Semicolon, kCard);
  console.printNumber(0.0f, Sep::Comma, kCard);
  // The header's line stays open: match 1's first card item continues it.
  console.printText(promoterName, Sep::Comma, kCard);
}

void writeCardResult(Console& console, std::string_view winner, std::string_view loser) {
  console.setCardPlace(CardPlace::WriteCardResult);
  console.printText(winner, Sep::Comma, kCard);
  console.printText(" def ", Sep::Semicolon, kCard);
  console.printText(loser, Sep::EndOfLine, kCard);
}

void writeCardQuotedResult(Console& console, std::string_view winner, std::string_view loser) {
  console.setCardPlace(CardPlace::WriteCardQuotedResult);
  const std::array<std::string_view, 3> fields = {winner, " def ", loser};
  console.writeQuotedFields(fields);
}

void writeCardRating(Console& console, float rating) {
  console.setCardPlace(CardPlace::WriteCardRating);
  console.printNumber(rating, Sep::EndOfLine, kCard);
}

void closeCard(Console& console, float showRating) {
  console.setCardPlace(CardPlace::CloseCard);
  console.printText("rating = ", Sep::Comma, kCard);
  console.printNumber(showRating, Sep::EndOfLine, kCard);
  console.closeCard();
}

}  // namespace zkp
