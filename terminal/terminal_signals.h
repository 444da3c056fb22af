#pragma once
// Gives the terminal back however the process goes: the handlers of the
// signals that end or stop it, and the exit hook. A handler may only call
// async-signal-safe functions, so everything it needs (the settings from
// before the game, the bytes that leave the game's modes) is stored here in
// advance by the normal flow, and published so that a handler sees either
// the old or the new of it whole.

#include <termios.h>

#include <string_view>

namespace zkp::terminal_signals {

// Stores what a restore needs and installs the handlers: every signal whose
// default action ends the process (but SIGPIPE and SIGXFSZ, which the
// program ignores, and, the faults excepted, any that does not have its
// default action when the game starts) restores and then dies by the same
// signal; SIGTSTP restores, stops, and on SIGCONT puts the game's modes
// back. SIGCONT after any stop puts them back too. An exit hook restores
// when the process leaves by exit() without the normal end. Call before
// curses starts, so that curses leaves these signals alone.
void arm(int fd, const termios& shell);

// The bytes that undo the game's modes (alternate screen, keypad,
// attributes, hidden cursor) and the ones that set them again after a stop.
void setSequences(std::string_view leave, std::string_view enter);

// The settings the game runs with, put back after a stop.
void setGameMode(const termios& game);

// The terminal is the shell's again: the handlers are removed and nothing
// more is restored.
void disarm();

// True once after each stop and continue: the screen has to be painted anew.
bool takeResumed();

// The read end of a pipe that gets a byte whenever a handler has left the
// screen to be painted anew: after a stop and continue, and after a resize
// once wakeOnResize() has run. A wait for a key that polls it beside the
// keyboard wakes for a signal that came before the wait began, which a
// poll() interrupted by signals alone would sleep through. -1 before arm().
int wakeFd();

// Empties that pipe. Called once it is readable and before the reasons are
// looked at (takeResumed, curses' resize), so that no reason is missed.
void drainWake();

// Call once curses has started, which installs its own handler for
// SIGWINCH: a resize then writes to the wake pipe too, after curses'
// handler has run, with the flags and mask curses gave it. disarm() puts
// curses' handler back.
void wakeOnResize();

// Ctrl+Z: gives the terminal back, then stops the whole process group, as a
// terminal's own Ctrl+Z does, so that a program the game runs under (a shell
// script, make) stops with it and the shell gets the terminal back; on
// SIGCONT the game's modes are put back.
void suspend();

}  // namespace zkp::terminal_signals
