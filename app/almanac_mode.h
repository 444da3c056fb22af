#pragma once
// zkp almanac: the journal's game replayed at once, its career told as text,
// a web page and JSON. The game program of the browser's page links
// almanac_absent.cc in its place; the page tells almanacs with a program of
// its own, fetched when one is asked for.

#include "app/command_line.h"
#include "app/setup.h"

namespace zkp {

// Tells the career of the journal that `p` holds, as `o` asks (its pages and
// standard output); the exit status: 2, with one line on standard error, for
// a journal that does not fit the game or a page that cannot be written.
int tellAlmanac(const Options& o, Prepared& p);

}  // namespace zkp
