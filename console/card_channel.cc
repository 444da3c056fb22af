#include "console/card_channel.h"

#include <algorithm>

namespace zkp {

CardFault CardChannel::open(CardPlace place) {
  used_ = 0;
  column_ = 0;
  emptied_ = false;
  const CardFault f = store_.open(place);
  open_ = f == CardFault::None;
  return f;
}

CardFault CardChannel::write(CardPlace place, std::string_view bytes) {
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b == 13) {
      column_ = 0;
    } else if (b >= 32) {
      ++column_;  // wraps after 255, as the column is counted in 8 bits
    }
    buffer_[used_++] = b;
    if (used_ == kBufferSize) {
      if (const CardFault f = flush(place); f != CardFault::None) return f;
    }
  }
  return CardFault::None;
}

CardFault CardChannel::flush(CardPlace place) {
  if (!emptied_) {
    if (const CardFault f = store_.truncate(place); f != CardFault::None) return f;
    emptied_ = true;
  }
  const CardFault f = store_.write(place, std::span<const std::uint8_t>(buffer_.data(), used_));
  used_ = 0;
  return f;
}

CardFault CardChannel::close(CardPlace place) {
  if (!open_) return CardFault::None;
  CardFault f = CardFault::None;
  if (used_ > 0 || !emptied_) {
    // With nothing written yet the file is emptied here, so it ends with
    // exactly the bytes written since opening.
    f = used_ > 0 ? flush(place) : store_.truncate(place);
  }
  open_ = false;
  const CardFault c = store_.close(place);
  return f != CardFault::None ? f : c;
}

void CardChannel::abandon(CardPlace place) {
  if (open_) store_.close(place);
  open_ = false;
  used_ = 0;
}

}  // namespace zkp
