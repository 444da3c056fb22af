#pragma once
// The card file of a run that keeps or replays a journal. A fault of the
// card file is a part of the game as much as a key press: a live run
// records it where it came, and a replay gives the recorded fault to the
// same step of the same card operation, so that a career that met one
// replays to the same end. Every card closed makes the journal safe on disk.

#include <span>
#include <string_view>

#include "console/seams.h"
#include "platform/journal.h"

namespace zkp {

class Console;

class JournalCardStore : public CardStore {
 public:
  JournalCardStore(CardStore& inner, JournalSession& session) : inner_(inner), session_(session) {}

  // The console whose card operations name the faults (see
  // Console::setCardPlace); until then they are named "openCard".
  void watch(const Console& console) { console_ = &console; }

  CardFault open() override;
  CardFault truncate() override;
  CardFault write(std::span<const std::uint8_t> bytes) override;
  CardFault close() override;

 private:
  template <typename Step>
  CardFault run(CardStep step, Step&& inner);
  std::string_view place() const;

  CardStore& inner_;
  JournalSession& session_;
  const Console* console_ = nullptr;
  // A fault came since the card was opened: the console abandons the file,
  // and what that gives is no new fault.
  bool faulted_ = false;
};

}  // namespace zkp
