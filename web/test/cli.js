// The Node build of the program (build/web/zkp-cli.js) in script mode: the
// frames and the card that the page must show for the same keys.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export const cliPath = resolve(new URL('../../build/web/zkp-cli.js', import.meta.url).pathname);

// Runs the CLI in a fresh directory; `files` are put there first.
export function runCli(args, files = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'zkp-web-'));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, name), text);
  const r = spawnSync('node', [cliPath, ...args], { cwd: dir, encoding: 'utf8' });
  const card = existsSync(join(dir, 'Show.html')) ? readFileSync(join(dir, 'Show.html')) : null;
  return { status: r.status, out: r.stdout, err: r.stderr, dir, card };
}

// Frames as { reason, rows } (25 rows each).
export function splitFrames(text) {
  const frames = [];
  for (const line of text.split('\n')) {
    const m = line.match(/^=== frame \d+ (\w+) /);
    if (m) frames.push({ reason: m[1], rows: [] });
    else if (frames.length > 0 && frames[frames.length - 1].rows.length < 25) {
      frames[frames.length - 1].rows.push(line);
    }
  }
  return frames;
}

export function scriptFrames(keys, clock) {
  const r = runCli(['--script', 'keys.txt', '--frames', '-', '--clock', clock],
                   { 'keys.txt': keys.join('') });
  if (r.status !== 0) throw new Error(`zkp-cli failed: ${r.err}`);
  return { frames: splitFrames(r.out), card: r.card };
}

// The answer row of a frame waiting for an answer: the prompt on the cursor's row.
function promptOf(frame) {
  for (let i = frame.rows.length - 1; i >= 0; --i) {
    const row = frame.rows[i].trimEnd();
    if (row !== '') return row;
  }
  return '';
}

// Plays on from `keys` as a player would: any key at every key wait, and
// `answer(prompt)` at every answer, until `answer` gives null.
export function playOn(keys, clock, answer) {
  const out = [...keys];
  for (;;) {
    const { frames } = scriptFrames([...out, ...Array(400).fill('k')], clock);
    const mine = scriptFrames(out, clock).frames.length - 1;  // frames of `out` before its end
    let i = mine - 1;  // the wait at which `out` ran out
    let waits = 0;
    while (frames[i].reason === 'key') ++waits, ++i;
    for (let n = 0; n < waits; ++n) out.push('k');
    const next = answer(promptOf(frames[i]));
    if (next === null) return out;
    out.push(...next);
  }
}
