// The console printer and the card channel: any sequence of prints (texts
// of any bytes, single-precision numbers of any bit pattern, whole numbers,
// quoted fields, with every separator, to the screen or the card file)
// keeps the cursor on the screen, and the card file holds exactly the bytes
// printed, each comma padding to the next 14-column zone of the 8-bit file
// column, written in 512-byte blocks. A card write that fails ends the
// program with the fault's message and the closing line.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/number_text.h"
#include "fuzz/fuzz_check.h"
#include "tests/fakes.h"

namespace zkp::fuzz {
namespace {

// The card file as it should read: the bytes printed since it was opened.
struct CardModel {
  std::string bytes;

  // The file column, counted afresh: the bytes of 32 or more since the last
  // carriage return, modulo 256.
  int column() const {
    const std::size_t cr = bytes.rfind('\r');
    int n = 0;
    for (std::size_t i = cr == std::string::npos ? 0 : cr + 1; i < bytes.size(); ++i) {
      n += static_cast<unsigned char>(bytes[i]) >= 32;
    }
    return n % 256;
  }

  void print(std::string_view item, PrintSeparator sep) {
    bytes += item;
    if (sep == PrintSeparator::EndOfLine) bytes += "\r\n";
    if (sep == PrintSeparator::Comma) bytes += std::string(14 - column() % 14, ' ');
  }
};

struct Rig {
  testing::FakeKeyboard keyboard;
  CheckingDisplay display;
  testing::MemoryCardStore card;
  Console console{{keyboard, display, card, nullptr}};
  CardModel model;
  int writesAtOpen = 0;

  void open() {
    console.openCard();
    model = {};
    writesAtOpen = card.writes;
  }

  void closeAndCheck() {
    console.closeCard();
    check(card.bytes == model.bytes, "the card file's bytes differ from what was printed");
    const std::size_t blocks = (model.bytes.size() + 511) / 512;
    check(static_cast<std::size_t>(card.writes - writesAtOpen) == blocks,
          "the card file was not written in 512-byte blocks");
  }
};

// Prints one item, to the screen or the card file, with any separator;
// `print` makes the console's call, the model takes the item's bytes.
template <typename Print>
void printItem(Rig& rig, FuzzedDataProvider& in, const std::string& item, Print print) {
  const auto sep = static_cast<PrintSeparator>(in.ConsumeIntegralInRange(0, 2));
  const bool toCard = in.ConsumeBool();
  if (toCard) rig.model.print(item, sep);
  print(sep, toCard ? PrintTarget::CardFile : PrintTarget::Console);
}

void writeFields(Rig& rig, FuzzedDataProvider& in) {
  std::vector<std::string> texts(in.ConsumeIntegralInRange(0, 4));
  std::vector<std::string_view> fields;
  std::string line;
  for (std::string& t : texts) {
    t = in.ConsumeRandomLengthString(40);
    line += (fields.empty() ? "\"" : ",\"") + t + "\"";
    fields.push_back(t);
  }
  rig.model.bytes += line + "\r\n";
  rig.console.writeQuotedFields(fields);
}

void step(Rig& rig, FuzzedDataProvider& in) {
  Console& con = rig.console;
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: {
      const std::string text = in.ConsumeRandomLengthString(300);
      printItem(rig, in, text, [&](auto sep, auto target) { con.printText(text, sep, target); });
      break;
    }
    case 1: {
      const float v = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
      printItem(rig, in, formatSingle(v) + " ",
                [&](auto sep, auto target) { con.printNumber(v, sep, target); });
      break;
    }
    case 2: {
      const auto w = in.ConsumeIntegral<std::int32_t>();
      printItem(rig, in, formatWhole(w) + " ",
                [&](auto sep, auto target) { con.printNumber(w, sep, target); });
      break;
    }
    case 3: writeFields(rig, in); break;
    case 4: con.clearScreen(); break;
    case 5:
      rig.closeAndCheck();
      rig.open();
      break;
    case 6: rig.card.failOn = testing::MemoryCardStore::Call::Write; break;
  }
  checkCursor(con.screen());
}

// After a fault: the message and the closing line above the cursor.
void checkFaultScreen(const Screen& screen) {
  checkCursor(screen);
  check(screen.row() >= 3, "the fault lines are not on the screen");
  check(screen.rowText(screen.row() - 1) == "Hit any key to return to system",
        "no closing line after a card fault");
  check(screen.rowText(screen.row() - 2) == "Disk full in openCard",
        "no fault message after a card fault");
}

}  // namespace
}  // namespace zkp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  zkp::fuzz::Rig rig;
  try {
    rig.open();
    while (in.remaining_bytes() > 0) zkp::fuzz::step(rig, in);
    rig.closeAndCheck();
  } catch (const zkp::ProgramEnd&) {
    zkp::fuzz::checkFaultScreen(rig.console.screen());
  }
  return 0;
}
