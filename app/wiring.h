#pragma once
// The wiring of each way the program runs a game: for each mode a builder
// puts the chain of seams together from what the set-up made ready, and
// the game is played through that chain. Nothing here knows a terminal: the player's
// keys and display come in as seams, so that every front end links the
// same wiring, and what is done with the last screen and the error line is
// left to the caller.

#include <cstdio>
#include <optional>
#include <string>

#include "career/career_listener.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/seams.h"
#include "replay/clock_setting.h"
#include "replay/journal_file.h"
#include "replay/journal_format.h"
#include "replay/journal_pacer.h"
#include "roster/roster.h"

namespace zkp {

// The player's side of a run.
struct Player {
  Keyboard* keys = nullptr;    // the player's keys; null where no one plays
  Display* display = nullptr;  // what shows the game; null: nothing is shown
  StopKey* stopKey = nullptr;  // a replay that someone watches: it keeps the
                               // journal's pace and stops at their key
  FrameSink* waits = nullptr;  // told where each wait begins, with the display
                               // (plain text, which writes at waits); or null
  // Where a replay keeps its cards, for a front end that shows them; or null.
  CardStore* replayCard = nullptr;
  KeyWaits* keyWaits = nullptr;  // told what each key is asked for (the keys
                                 // of bouts watched hands-free); or null
};

// What a run writes besides the card file; each may be null. The files
// stay open and stay the caller's.
struct RunOutputs {
  std::FILE* frames = nullptr;       // the frames (--frames)
  std::FILE* cast = nullptr;         // the asciinema cast (--cast)
  JournalWriter* journal = nullptr;  // where live key presses and readings go
};

// How a run ended.
struct RunEnd {
  // Why the run failed (exit status 2): one line for standard error naming
  // a journal event that does not fit the game, or why the journal could
  // not be written. nullopt for every end of the game itself (status 0).
  std::optional<std::string> error;
  Screen last;                      // the screen as the game left it
  EndCause cause = EndCause::None;  // what ended the game, as the console saw it
};

// Plays a new game with the player's keys, booked from `roster`, on a set
// clock (`clock`) or the local time of day; returns how it ended.
RunEnd playGame(const Player& player, const std::optional<ScriptClockSetting>& clock,
                const Roster& roster, const RunOutputs& out);

// Plays a new game by a bot, booked from `roster`, whose answers are `keys`
// and which reads the screen at every wait (`waits`); shows nothing and writes no card file,
// records every key and clock reading in `journal` and tells `listener`
// the career's facts. Returns how it ended.
RunEnd playBot(Keyboard& keys, FrameSink& waits, const ScriptClockSetting& clock,
               const Roster& roster, JournalWriter& journal, CareerListener& listener);

// The replays below play with the roster that the journal keeps.

// Replays the game of the journal at `path` at once, showing nothing, then
// plays it on with the player's keys (a terminal's or a script's) under
// the journal's own clock, recording the live part in `out.journal`; a
// game that ended within its journal goes on from the wait in which it
// ended. Returns how it ended.
RunEnd resumeGame(const std::string& path, JournalEvents& journal, const Player& player,
                  const RunOutputs& out);

// Replays the game of the journal at `path` at once, as --replay does
// where there is no terminal, but shows and writes nothing, not even the
// card file; tells `listener` the career's facts as they arise. Returns how
// it ended.
RunEnd replayForFacts(const std::string& path, JournalEvents& journal, CareerListener& listener);

// Plays back the game of the journal at `path` with no one's keys: at the
// journal's pace times `speed` where someone watches (player.stopKey),
// otherwise at once. Writes only `out`, keeping its card in memory; returns
// how it ended.
RunEnd replayJournal(const std::string& path, JournalEvents& journal, const Player& player,
                     double speed, const RunOutputs& out);

}  // namespace zkp
