#pragma once
// The signals that a failing write raises: SIGPIPE (a pipe whose reader has
// gone) and SIGXFSZ (a file past the size limit, `ulimit -f`). Both would
// end the game at once, tearing the journal's last line and leaving the
// terminal raw. Ignored, they come back as write errors (EPIPE, EFBIG)
// that the journal, the card file and the outputs report as any other.

namespace zkp {

// Called once, first thing in main(), before any file is written.
void ignoreWriteSignals();

// Standard input, output and error that were closed (`>&-`) are held by
// /dev/null opened read-only, so that no file the game opens takes their
// numbers (frames for a closed standard output would land in the card
// file); writes to them fail (EBADF), and are reported as they should be.
// Called first thing in main().
void holdClosedStandardStreams();

}  // namespace zkp
