#pragma once
// The card file's channel: a 512-byte buffer in front of the CardStore, and
// the file column that the Comma separator pads from. The column counts in
// 8 bits (after 255 comes 0): one more for every byte of 32 or more, back to
// 0 at a carriage return; other control bytes leave it alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/seams.h"

namespace zkp {

class CardChannel {
 public:
  static constexpr std::size_t kBufferSize = 512;

  explicit CardChannel(CardStore& store) : store_(store), keepsBytes_(store.keepsBytes()) {}

  // Each call names the card operation it serves, and the store's calls it
  // makes carry that name on.
  //
  // Opens the file; it is emptied only just before the first block reaches
  // the disk (or at closing, when nothing did), so that after closing it
  // holds exactly the bytes written since opening.
  CardFault open(CardPlace place);
  // Buffers bytes, writing a block to the file whenever the buffer fills.
  CardFault write(CardPlace place, std::string_view bytes);
  // Writes what is buffered and closes the file. Closing a channel that is
  // not open does nothing.
  CardFault close(CardPlace place);
  // Forgets the file after a fault, without writing anything more.
  void abandon(CardPlace place);

  bool isOpen() const { return open_; }
  // Whether the store keeps what is written (see CardStore::keepsBytes).
  bool keepsBytes() const { return keepsBytes_; }
  std::uint8_t column() const { return column_; }

 private:
  CardFault flush(CardPlace place);

  CardStore& store_;
  bool keepsBytes_;
  std::array<std::uint8_t, kBufferSize> buffer_{};
  std::size_t used_ = 0;
  bool open_ = false;
  bool emptied_ = false;
  std::uint8_t column_ = 0;
};

}  // namespace zkp
