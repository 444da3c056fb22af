// The browser edition in headless chromium (Debian's, never a downloaded
// one): the page plays the game as script mode does, key for key, keeps and
// continues a career, replays a served journal and tells bad input. Writes a
// screenshot and the measurements (never asserted) to build/web-test/.
//   node web/test/run.js [NAME...]   (only the tests whose names contain NAME)

import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import {
  cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, readdirSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { playOn, runCli, scriptFrames, splitFrames } from './cli.js';
import { serve } from './server.js';

const kRoot = resolve(new URL('../..', import.meta.url).pathname);
const kPage = join(kRoot, 'build/web');
const kOut = join(kRoot, 'build/web-test');
const kClock = '12:00:00.00+7';
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

const chars = (s) => [...s];
const fixtures = mkdtempSync(join(tmpdir(), 'zkp-web-fixtures-'));
mkdirSync(kOut, { recursive: true });
rmSync(join(kOut, 'failure.png'), { force: true });
const measured = [];

// ---- keys: key-script tokens, typed into the widget -------------------------

const kPresses = {
  '\n': 'Enter', '<Left>': 'ArrowLeft', '<Right>': 'ArrowRight', '<Up>': 'ArrowUp',
  '<Down>': 'ArrowDown', '<Home>': 'Home', '<End>': 'End', '<BS>': 'Backspace',
  '<Del>': 'Delete', '<Ins>': 'Insert', '<Esc>': 'Escape', '<Tab>': 'Tab',
  '<C-Left>': 'Control+ArrowLeft', '<C-Right>': 'Control+ArrowRight', '<C-End>': 'Control+End',
  '<C-C>': 'Control+c', '<C-B>': 'Control+b', '<C-F>': 'Control+f', '<C-K>': 'Control+k',
  '<C-E>': 'Control+e', '<C-U>': 'Control+u', '<C-R>': 'Control+r',
};

// Types each key once the program waits, so that none is typed ahead.
async function typeKeys(page, keys) {
  for (const key of keys) {
    const taken = await page.evaluate(() => window.zkp.host.taken);
    await page.waitForFunction(() => window.zkp.host.waiting);
    if (kPresses[key]) await page.keyboard.press(kPresses[key]);
    else await page.keyboard.type(key);
    await page.waitForFunction((n) => window.zkp.host.taken > n, taken);
  }
}

async function screenRows(page) {
  return page.evaluate(() => {
    const b = window.zkp.term.buffer.active;
    const rows = [];
    for (let i = 0; i < 24; ++i) rows.push(b.getLine(i).translateToString(true));
    return rows;
  });
}

// The widget shows `frame` (its first 24 rows), once the writes are drawn.
async function expectScreen(page, frame, what) {
  const want = frame.rows.slice(0, 24).map((r) => r.trimEnd());
  let got = [];
  for (let tries = 0; tries < 50; ++tries) {
    got = (await screenRows(page)).map((r) => r.trimEnd());
    if (JSON.stringify(got) === JSON.stringify(want)) return;
    await page.waitForTimeout(50);
  }
  throw new Error(`${what}: the screen differs from script mode's frame\n` +
                  `want:\n${want.join('\n')}\ngot:\n${got.join('\n')}`);
}

async function expectMessage(page, want, what) {
  await page.waitForFunction(() => !document.getElementById('message').hidden, null,
                             { timeout: 10000 });
  const got = await page.textContent('#message');
  if (!got.includes(want)) throw new Error(`${what}: the message is "${got}", not "${want}"`);
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// ---- the plays ---------------------------------------------------------------

// A new game, a show whose first match is a narrated Cage match and the
// others quick results, back to the hub.
function showKeys() {
  const keys = chars('Ace\n\n1\nBrick Lowe\nKVX\ny\n1\n');
  for (let m = 2; m <= 5; ++m) keys.push(...chars('A\nB\nx\n'));
  keys.push(...chars('B\nx\n'));
  return playOn(keys, kClock, (prompt) => (prompt.includes('Return') ? ['\n'] : null));
}

const tests = [];
// `device`: the browser context's own options (a phone's screen and touch).
const test = (name, fn, device = {}) => tests.push({ name, fn, device });

test('plays a booked show as script mode does, and shows its card', async ({ page, url }) => {
  const keys = showKeys();
  const want = scriptFrames(keys, kClock);
  await page.goto(`${url}/?clock=${kClock}`);
  await typeKeys(page, keys);
  await expectScreen(page, want.frames[want.frames.length - 2], 'after the show');
  await page.screenshot({ path: join(kOut, 'screenshot.png') });
  await page.click('#show-card');
  const card = await page.textContent('#card-text');
  check(want.card !== null && card === want.card.toString('utf8'), 'the card differs from Show.html');
  check((await page.$$('#card-text *')).length === 0, 'the card is shown as markup');
});

test('edits an answer with the editing keys', async ({ page, url }) => {
  const keys = ['A', 'c', 'e', '<Left>', '<Left>', '<Ins>', 'x', '<Home>', '<Del>', 'B', '<End>',
                ' ', 'D', 'u', 'k', 'e', '<C-Left>', '<BS>', '<C-Right>', 'Z', '<Tab>', '<C-Left>',
                '<C-End>', 'Q', '<Esc>', 'N', 'e', 'd', '<Left>', '<C-B>', '<C-F>', '<Right>'];
  const want = scriptFrames(keys, kClock);
  await page.goto(`${url}/?clock=${kClock}`);
  await typeKeys(page, keys);
  await expectScreen(page, want.frames[want.frames.length - 1], 'the edited answer');
  await typeKeys(page, ['\n']);
  const named = scriptFrames([...keys, '\n'], kClock);
  await expectScreen(page, named.frames[named.frames.length - 2], 'the answer taken');

  // Ctrl+C in an answer ends the game after its closing key wait, as on
  // the terminal.
  const broken = scriptFrames([...keys, '\n', '\n', '1', '<C-C>', 'k'], kClock);
  await typeKeys(page, ['\n', '1', '<C-C>']);
  await page.waitForFunction(() => window.zkp.host.waiting);
  await page.keyboard.press('k');
  await page.waitForSelector('#offer', { state: 'visible', timeout: 5000 });
  check((await page.textContent('#offer-text')).includes('ended'), 'no end after Ctrl+C');
  await expectScreen(page, broken.frames[broken.frames.length - 1], 'after Ctrl+C');
});

test('keeps a career, continues it after a reload, and a second tab leaves it', async ({ page, context, url }) => {
  const keys = showKeys();
  const uncut = scriptFrames(keys, kClock);
  const half = 40;
  await page.goto(`${url}/?clock=${kClock}`);
  await page.check('#keep');
  await typeKeys(page, keys.slice(0, half));
  const kept = await page.evaluate(() => localStorage.getItem('zkp.career'));
  check(kept && kept.startsWith('zkp-journal 1 clock 12:00:00.00+7\n'), `kept: ${kept}`);
  await page.reload();
  await page.waitForSelector('#offer-continue', { state: 'visible' });
  await page.click('#offer-continue');
  await typeKeys(page, keys.slice(half));
  await expectScreen(page, uncut.frames[uncut.frames.length - 2], 'the continued career');

  // The kept journal is the terminal game's: a replay of it ends as the game did.
  const journal = await page.evaluate(() => localStorage.getItem('zkp.career'));
  const replayed = runCli(['--replay', 'career.zkj', '--frames', '-'], { 'career.zkj': journal });
  check(replayed.status === 0, `zkp-cli --replay: ${replayed.err}`);
  const frames = splitFrames(replayed.out);
  check(JSON.stringify(frames[frames.length - 1].rows) ===
        JSON.stringify(uncut.frames[uncut.frames.length - 1].rows), 'the kept journal replays otherwise');

  const second = await context.newPage();
  await second.goto(`${url}/`);
  await second.click('#offer-continue');
  await expectMessage(second, 'being played in another tab', 'the second tab');
  await second.evaluate(() => { document.getElementById('message').hidden = true; });
  await second.click('#keep');
  await expectMessage(second, 'being played in another tab', 'keeping in the second tab');
  await second.waitForFunction(() => !document.getElementById('keep').checked, null,
                               { timeout: 5000 });
  check(await page.evaluate(() => localStorage.getItem('zkp.career')) === journal,
        'the second tab changed the kept career');
  await second.close();
});

// The waits of a script's frames, each with the keys the script gave it:
// a bout's waits run from its first screen ("Press a key to start") to its
// rating, whose line is the last on the screen.
function waitsOf(keys, frames) {
  const waits = [];
  let at = 0;
  let inBout = false;
  for (const f of frames) {
    if (f.reason === 'end' || at >= keys.length) break;
    const shown = f.rows.map((r) => r.trimEnd()).filter((r) => r !== '');
    if (f.reason === 'key' && f.rows[0] === 'Press a key to start') inBout = true;
    if (f.reason === 'key' && shown[shown.length - 1].startsWith('Rating = ')) inBout = false;
    const end = f.reason === 'answer' ? keys.indexOf('\n', at) + 1 : at + 1;
    waits.push({ frame: f, bout: f.reason === 'key' && inBout, keys: keys.slice(at, end) });
    at = end;
  }
  return waits;
}

async function waitForScreen(page, frame) {
  const want = frame.rows.slice(0, 24).map((r) => r.trimEnd());
  await page.waitForFunction((rows) => {
    const b = window.zkp.term.buffer.active;
    for (let i = 0; i < 24; ++i) if (b.getLine(i).translateToString(true).trimEnd() !== rows[i]) return false;
    return true;
  }, want, { timeout: 30000 });
}

test('watches a narrated bout hands-free, its rating and the answers left to the player', async ({ page, url }) => {
  const keys = showKeys();
  const want = scriptFrames(keys, kClock);
  const waits = waitsOf(keys, want.frames);
  const first = waits.findIndex((w) => w.bout);
  const after = waits.findIndex((w, i) => i > first && !w.bout);
  check(first > 0 && after - first > 5, `the show's bout: waits ${first} to ${after}`);
  await page.goto(`${url}/?clock=${kClock}&pace=0.05`);
  check(await page.inputValue('#pace') === '0.05', 'the pace control is not set from the address');
  for (const w of waits.slice(0, first)) await typeKeys(page, w.keys);
  // Not a key typed through the bout: its rating's wait is reached, and
  // stays until the player's key.
  await waitForScreen(page, waits[after].frame);
  const taken = await page.evaluate(() => window.zkp.host.taken);
  await page.waitForTimeout(300);
  await expectScreen(page, waits[after].frame, 'the rating, a while later');
  check(await page.evaluate(() => window.zkp.host.taken) === taken, 'a key was taken at the rating');
  for (const w of waits.slice(after)) await typeKeys(page, w.keys);
  await expectScreen(page, want.frames[want.frames.length - 2], 'after the show');
  await page.click('#show-card');
  const card = await page.textContent('#card-text');
  check(want.card !== null && card === want.card.toString('utf8'), 'the card differs from Show.html');
});

function journalOf(keys) {
  const r = runCli(['--script', 'keys.txt', '--clock', kClock, '--journal', 'game.zkj'],
                   { 'keys.txt': keys.join('') });
  return readFileSync(join(r.dir, 'game.zkj'), 'utf8');
}

test('continues a career begun on a terminal, from an opened .zkj file', async ({ page, url }) => {
  const keys = showKeys();
  const uncut = scriptFrames(keys, kClock);
  const half = 50;
  const path = join(fixtures, 'terminal.zkj');
  writeFileSync(path, journalOf(keys.slice(0, half)));
  await page.goto(`${url}/?clock=${kClock}`);
  await page.setInputFiles('#open-journal', path);
  await page.click('#offer-continue');
  await typeKeys(page, keys.slice(half));
  await expectScreen(page, uncut.frames[uncut.frames.length - 2], 'the career continued');
});

// The game's own roster with three names of its own, the first champion's
// among them.
function ownRoster() {
  const shown = runCli(['roster', 'show']);
  check(shown.status === 0, `zkp-cli roster show: ${shown.err}`);
  return shown.out.replace('\n5 Brick Lowe\n', '\n5 Ladrillo Bajo\n')
    .replace('\n4 KVX\n', '\n4 Ka-Ve-Equis\n').replace('\n5 Rex Danforth\n', '\n3 Rey Ñandú\n');
}

test('books a new game from a roster file opened on the page, and keeps it with the career', async ({ page, url }) => {
  const roster = ownRoster();
  writeFileSync(join(fixtures, 'my.roster'), roster);
  const keys = [...chars('Ace\n\n3\n'), '<Up>', ...chars('1\n')];  // the champion, a booking's roster
  const cli = runCli(['--roster', 'my.roster', '--script', 'keys.txt', '--frames', '-', '--clock', kClock],
                     { 'my.roster': roster, 'keys.txt': keys.join('') });
  check(cli.status === 0, `zkp-cli --roster: ${cli.err}`);
  const want = splitFrames(cli.out);
  check(want.some((f) => f.rows.some((r) => r.trimEnd() === 'Rey Ñandú')),
        'the champion screen names no champion of the roster');
  await page.goto(`${url}/?clock=${kClock}`);
  await page.waitForFunction(() => window.zkp.host.waiting);
  await page.click('#keep');
  await page.setInputFiles('#open-roster', join(fixtures, 'my.roster'));
  await typeKeys(page, keys);
  await expectScreen(page, want[want.length - 2], 'the roster screen of the roster opened');
  check((await page.textContent('#state')).includes('Booked from the roster my.roster.'), 'the state line names no roster');
  const kept = await page.evaluate(() => localStorage.getItem('zkp.career'));
  check(kept !== null && kept.includes('\nroster 5 Ladrillo Bajo\nroster 4 Ka-Ve-Equis\n'), 'the kept career keeps no roster');

  // A roster file that is no good roster: zkp's one line, and the next game is the game's own.
  const bad = roster.replace('\n4 Ka-Ve-Equis\n', '\n4 Ladrillo Bajo\n');
  writeFileSync(join(fixtures, 'bad.roster'), bad);
  const line = runCli(['roster', 'check', 'bad.roster'], { 'bad.roster': bad }).err.trim();
  check(line.startsWith('zkp: bad.roster:') && !line.includes('\n'), `zkp-cli roster check: ${line}`);
  await page.setInputFiles('#open-roster', join(fixtures, 'bad.roster'));
  await expectMessage(page, line, 'the bad roster');
  await page.click('#offer-new');
  const plain = scriptFrames(chars('Ace\n\n3\n'), kClock).frames;
  await typeKeys(page, chars('Ace\n\n3\n'));
  await expectScreen(page, plain[plain.length - 2], "the game's own champion after the refused roster");
});

test('replays a journal served beside the page, and shows its card', async ({ page, url }) => {
  const journal = journalOf(showKeys());
  writeFileSync(join(fixtures, 'game.zkj'), journal);
  const cli = runCli(['--replay', 'game.zkj', '--frames', '-'], { 'game.zkj': journal });
  check(cli.status === 0 && cli.card === null, `zkp-cli --replay wrote Show.html: ${cli.err}`);
  const want = splitFrames(cli.out);
  await page.goto(`${url}/?replay=/fixtures/game.zkj&speed=100000`);
  await page.waitForSelector('#offer', { state: 'visible', timeout: 30000 });
  await expectScreen(page, want[want.length - 1], 'the replay');
  // The replay keeps its card in memory, and the page shows it.
  const played = scriptFrames(showKeys(), kClock).card;
  await page.click('#show-card');
  const card = await page.textContent('#card-text');
  check(played !== null && card === played.toString('utf8'), "the replay's card differs from the game's");

  // At its own pace a replay is stopped by a key.
  await page.goto(`${url}/?replay=/fixtures/game.zkj&speed=0.001`);
  await page.waitForFunction(() => window.zkp.host.waiting);
  await page.keyboard.press('k');
  await page.waitForSelector('#offer', { state: 'visible', timeout: 5000 });
});

test('tells a replay that cannot be read or does not fit, the kept career untouched', async ({ page, url }) => {
  await page.goto(`${url}/`);
  await page.evaluate(() => localStorage.setItem('zkp.career', 'zkp-journal 1 clock local\n'));
  await page.goto(`${url}/?replay=/fixtures/none.zkj`);
  await expectMessage(page, 'zkp: /fixtures/none.zkj: cannot read the journal: HTTP 404', 'a missing journal');

  const bad = 'zkp-journal 1 clock 12:00:00.00+7\nsession 12:00:00.00\nclock 12:00:00.00\n';
  writeFileSync(join(fixtures, 'bad.zkj'), bad);
  const cli = runCli(['--replay', 'bad.zkj'], { 'bad.zkj': bad });
  check(cli.status === 2 && cli.err.includes('bad.zkj:3'), `zkp-cli: ${cli.err}`);
  await page.goto(`${url}/?replay=/fixtures/bad.zkj`);
  await expectMessage(page, cli.err.trim(), 'a journal that does not fit');
  check(await page.evaluate(() => localStorage.getItem('zkp.career')) === 'zkp-journal 1 clock local\n',
        'the kept career changed');
});

test('a full storage is told, and the game goes on unkept', async ({ context, url }) => {
  const page = await context.newPage();
  await page.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    let calls = 0;
    Storage.prototype.setItem = function (key, value) {
      calls += 1;
      if (calls > 3) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await page.goto(`${url}/?clock=${kClock}`);
  await page.check('#keep');
  await typeKeys(page, chars('Ace'));
  const before = await page.evaluate(() => localStorage.getItem('zkp.career'));
  await typeKeys(page, chars('\n\n'));
  await expectMessage(page, 'storage is full', 'a full storage');
  check(await page.evaluate(() => localStorage.getItem('zkp.career')) === before, 'the kept part changed');
  const want = scriptFrames(chars('Ace\n\n2\n'), kClock);
  await typeKeys(page, chars('2\n'));
  await expectScreen(page, want.frames[want.frames.length - 2], 'the game after the storage filled');
  await page.close();
});

// ---- the page around the terminal --------------------------------------------

test('the terminal fills the window whole, at any size and as it is resized', async ({ page, url }) => {
  await page.goto(`${url}/?clock=${kClock}`);
  await page.waitForFunction(() => window.zkp.host.waiting);
  check(await page.isHidden('#keys') && !(await page.isChecked('#key-row')), 'a key row on the desktop');
  const sizes = {};
  for (const [width, height] of [[1280, 800], [1920, 1080], [800, 600], [390, 844], [1000, 760]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(200);  // the resize is taken at the next animation frame
    const got = await page.evaluate(() => {
      const r = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
      const top = document.getElementById('terminal').getBoundingClientRect().top;
      return { left: r.left, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
               top, cols: window.zkp.term.cols, rows: window.zkp.term.rows,
               font: window.zkp.term.options.fontSize, centre: (r.left + r.right) / 2 };
    });
    const what = `${width}x${height}: ${JSON.stringify(got)}`;
    check(got.cols === 80 && got.rows === 24, `${what}: not 80x24`);
    check(got.left >= 0 && got.right <= width && got.bottom <= height, `${what}: not whole in the window`);
    check(got.width >= 0.85 * (width - 24) || got.height >= 0.85 * (height - got.top - 24),
          `${what}: the terminal leaves the window's room unused`);
    check(Math.abs(got.centre - width / 2) < 20, `${what}: not centred`);
    sizes[`${width}x${height}`] = got.font;
    if (width === 1280) await page.screenshot({ path: join(kOut, 'page-1280.png') });
  }
  check(sizes['1920x1080'] > sizes['1280x800'] && sizes['1280x800'] > sizes['800x600'] &&
        sizes['800x600'] > sizes['390x844'], `font sizes ${JSON.stringify(sizes)}`);
  const want = scriptFrames([], kClock);
  await expectScreen(page, want.frames[want.frames.length - 1], 'after the resizes');
});

test("tells how to play in the README's words, and what the page is doing", async ({ page, url }) => {
  await page.goto(`${url}/?clock=${kClock}`);
  await page.waitForFunction(() => window.zkp.host.waiting);
  const readme = readFileSync(join(kRoot, 'README.md'), 'utf8');
  const section = readme.slice(readme.indexOf('## How to play'), readme.indexOf('- Every show leaves'));
  const sentences = section.replace(/\*\*|`/g, '').split('\n- ').slice(1)
    .flatMap((b) => b.replace(/\s+/g, ' ').trim().split(/(?<=\.) (?=[A-Z])/))
    .filter((s) => !s.includes('zkp --pace'));  // the command line's, not the page's
  check(sentences.length > 10, `the README's sentences: ${sentences.length}`);
  await page.click('#how-to summary');
  const panel = (await page.textContent('#how-to')).replace(/\s+/g, ' ');
  const missing = sentences.filter((s) => !panel.includes(s));
  check(missing.length === 0, `not in the panel: ${missing.join(' | ')}`);

  check((await page.textContent('#state')).includes('not kept'), 'the state before keeping');
  await page.check('#keep');
  await page.waitForFunction(() => document.getElementById('state').textContent
    .includes('is kept in this browser'), null, { timeout: 5000 });

  // Keyboard focus on the toolbar is shown.
  await page.focus('#show-card');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  const outline = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
  });
  check(outline.style !== 'none' && outline.width >= 2,
        `the focused control's outline is hard to see (${JSON.stringify(outline)})`);
});

test('shows a replay, a speed typed as it plays, and its end in the state line', async ({ page, url }) => {
  writeFileSync(join(fixtures, 'state.zkj'), journalOf(chars('Ace\n\n')));
  const state = (text) => page.waitForFunction((t) => document.getElementById('state').textContent
    .startsWith(t), text, { timeout: 5000 });
  await page.goto(`${url}/?replay=/fixtures/state.zkj&speed=0.001`);
  await state('Replaying at speed 0.001; a key stops it.');
  await page.fill('#speed', '0.002');
  await state('Replaying at speed 0.002; a key stops it.');
  await page.fill('#speed', '0');  // a speed --speed refuses is not taken
  await page.waitForTimeout(100);
  await state('Replaying at speed 0.002; a key stops it.');
  // Taken up as the replay plays: at this speed it ends at once.
  await page.fill('#speed', '100000');
  await page.waitForSelector('#offer', { state: 'visible', timeout: 5000 });
  await state('The replay is over.');
});

// ---- touch screens: the key row ------------------------------------------------

// Taps the key row's buttons (by their data-key) as typeKeys types keys.
async function tapKeys(page, names) {
  for (const name of names) {
    const taken = await page.evaluate(() => window.zkp.host.taken);
    await page.waitForFunction(() => window.zkp.host.waiting);
    await page.tap(`#keys [data-key="${name}"]`);
    await page.waitForFunction((n) => window.zkp.host.taken > n, taken);
  }
}

// Where the terminal, its 24 rows and the key row stand, once the page has
// fitted the terminal (at the animation frame after a change of layout).
async function terminalFit(page) {
  return page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      const rows = [...document.querySelectorAll('#terminal .xterm-rows > div')].map(box);
      const buttons = [...document.querySelectorAll('#keys button')].map((b) => b.getBoundingClientRect());
      done({ screen: box(document.querySelector('#terminal .xterm-screen')),
             keys: box(document.getElementById('keys')), rows,
             smallestKey: Math.min(...buttons.map((b) => Math.min(b.width, b.height))),
             width: window.innerWidth, height: window.innerHeight,
             scrollWidth: document.documentElement.scrollWidth,
             scrollHeight: document.documentElement.scrollHeight,
             font: window.zkp.term.options.fontSize });
    }));
  }));
}

const inView = (r, fit) => r.left >= 0 && r.top >= 0 && r.right <= fit.width && r.bottom <= fit.height;
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Nothing of the page to scroll, the whole screen in view, all its rows.
function checkFit(fit, what) {
  const told = `${what}: ${JSON.stringify({ ...fit, rows: fit.rows.length })}`;
  check(fit.scrollWidth <= fit.width, `${told}: the page scrolls sideways`);
  check(fit.scrollHeight <= fit.height, `${told}: the page scrolls up and down`);
  check(inView(fit.screen, fit), `${told}: the terminal is not whole in view`);
  check(fit.rows.length === 24 && fit.rows.every((r) => inView(r, fit)),
        `${told}: not all of the 24 rows are in view`);
}

// Phones upright and sideways (the short ones put the toolbar behind a
// button and the key row beside the terminal) and tablets both ways.
const kTouchScreens = [[390, 844], [820, 1180], [1180, 820], [844, 390], [740, 360], [667, 375]];
for (const [width, height] of kTouchScreens) {
  test(`types with the key row and the device's keyboard on a ${width}x${height} touch screen`, async ({ page, url }) => {
    await page.goto(`${url}/?clock=${kClock}`);
    await page.waitForFunction(() => window.zkp.host.waiting);
    check(await page.isChecked('#key-row') && await page.isVisible('#keys'), 'no key row on a touch screen');
    const fit = await terminalFit(page);
    const what = `${width}x${height}`;
    checkFit(fit, what);
    check(inView(fit.keys, fit) && !overlap(fit.keys, fit.screen), `${what}: the key row is not whole in view, ` +
          `or covers the terminal: ${JSON.stringify(fit.keys)}, the terminal ${JSON.stringify(fit.screen)}`);
    check(fit.smallestKey >= 40, `${what}: a key of the row is ${fit.smallestKey} pixels across`);
    if (width === 844) await page.screenshot({ path: join(kOut, `touch-${width}x${height}.png`) });

    // The name from the device's keyboard, the terminal tapped for it; the
    // rest from the key row, the focus left with the terminal.
    await page.tap('#type-keys');
    await typeKeys(page, chars('Acx'));
    await tapKeys(page, ['Backspace']);
    await typeKeys(page, ['e']);
    await tapKeys(page, ['Left', 'Up', 'Right', 'Down', 'Enter', 'Any', '9', 'Esc', '2', 'Enter']);
    const want = scriptFrames([...chars('Acx'), '<BS>', 'e', '<Left>', '<Up>', '<Right>', '<Down>',
                               '\n', ' ', '9', '<Esc>', '2', '\n'], kClock);
    await expectScreen(page, want.frames[want.frames.length - 2], 'the keys of the key row');
    check(await page.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
          'a key of the row took the focus from the terminal');

    // Turned the other way (where that is a screen of the table) and back,
    // the page fits each time.
    const turns = kTouchScreens.some(([w, h]) => w === height && h === width) ? [[height, width], [width, height]] : [];
    for (const [w, h] of turns) {
      await page.setViewportSize({ width: w, height: h });
      const turned = await terminalFit(page);
      checkFit(turned, `${what} turned to ${w}x${h}`);
      check(inView(turned.keys, turned) && !overlap(turned.keys, turned.screen),
            `${what} turned to ${w}x${h}: the key row is not whole in view, or covers the terminal`);
    }

    // Where the toolbar is behind the Menu button, every control of it is
    // in view once the menu is open, and the page still does not scroll.
    const menu = await page.isVisible('#menu');
    if (menu) {
      check(await page.isHidden('#controls'), `${what}: the toolbar is not put away`);
      await page.tap('#menu');
      const controls = await page.evaluate(() => [...document.querySelectorAll('#controls > *')].map((e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, text: e.textContent.trim() };
      }));
      const open = await terminalFit(page);
      const out = controls.filter((c) => !inView(c, open) || c.bottom - c.top < 40);
      check(controls.length > 0 && out.length === 0,
            `${what}: controls of the menu out of view or under 40 pixels high: ${JSON.stringify(out)}`);
      check(open.scrollHeight <= open.height && open.scrollWidth <= open.width, `${what}: the open menu scrolls the page`);
    }
    await page.uncheck('#key-row');
    check(await page.isHidden('#keys'), 'the key row stays when turned off');
    const without = await terminalFit(page);
    checkFit(without, `${what} without the key row`);
    check(without.font >= fit.font, `${what}: smaller without the key row: ${without.font} against ${fit.font}`);
    if (!menu) return;
    // Esc puts the menu away, its button focused and outlined; so does the
    // terminal taking the focus.
    await page.keyboard.press('Escape');
    const away = await page.evaluate(() => {
      const style = getComputedStyle(document.activeElement);
      return { focused: document.activeElement.id, outline: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    });
    check(await page.isHidden('#controls') && away.focused === 'menu' && away.outline !== 'none' && away.width >= 2,
          `${what}: Esc in the menu: ${JSON.stringify(away)}`);
    await page.tap('#menu');
    check(await page.isVisible('#controls'), `${what}: the menu does not open again`);
    await page.evaluate(() => window.zkp.term.focus());
    check(await page.isHidden('#controls'), `${what}: the menu stays over the terminal that has the focus`);
  }, { viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
}

// ---- a career in a link ------------------------------------------------------------

const fragmentOf = (text) => `#career=${gzipSync(Buffer.from(text)).toString('base64url')}`;

test('copies a link to a career, which replays it elsewhere and plays on, the kept career left alone', async ({ page, context, url }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const keys = showKeys();
  await page.goto(`${url}/?clock=${kClock}`);
  await typeKeys(page, keys);
  const kept = 'zkp-journal 1 clock local\n';
  await page.evaluate((k) => localStorage.setItem('zkp.career', k), kept);
  await page.click('#share');
  await expectMessage(page, 'link to this career is copied', 'the copied link');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  check(link.startsWith(`${url}/#career=`), `the link: ${link.slice(0, 80)}`);
  const journal = journalOf(keys);
  const code = link.slice(link.indexOf('#career=') + '#career='.length);
  check(gunzipSync(Buffer.from(code, 'base64url')).toString('utf8') === journal,
        "the link's journal is not the game's");
  // Where the link changes only the fragment of the tab's address, nothing
  // loads: the page says to reload.
  await page.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
  await page.waitForFunction(() => document.getElementById('message').textContent
    .includes('reload the page to replay'), null, { timeout: 5000 });

  // Opened in a new page, the link replays the game to its end.
  const cli = runCli(['--replay', 'game.zkj', '--frames', '-'], { 'game.zkj': journal });
  const want = splitFrames(cli.out);
  const second = await context.newPage();
  await second.goto(link.replace('/#', '/?speed=100000#'));
  await second.waitForSelector('#offer-continue', { state: 'visible', timeout: 30000 });
  await expectScreen(second, want[want.length - 1], "the link's replay");
  check(await second.evaluate(() => localStorage.getItem('zkp.career')) === kept, 'the replay changed the kept career');

  // Played on as the watcher's own, unkept until they keep it.
  await second.click('#offer-continue');
  const more = chars('2\n');
  await typeKeys(second, more);
  const on = scriptFrames([...keys, ...more], kClock);
  await expectScreen(second, on.frames[on.frames.length - 2], 'the career played on');
  check(await second.evaluate(() => localStorage.getItem('zkp.career')) === kept, 'playing on changed the kept career');
  second.once('dialog', (d) => d.dismiss());
  await second.click('#keep');
  await second.waitForFunction(() => !document.getElementById('keep').checked);
  check(await second.evaluate(() => localStorage.getItem('zkp.career')) === kept, 'the kept career went without a yes');
  second.once('dialog', (d) => d.accept());
  await second.click('#keep');
  await second.waitForFunction((j) => localStorage.getItem('zkp.career')?.startsWith(j), journal.trimEnd());
  await second.close();
});

test('refuses a link to a career too long for an address, and offers the download', async ({ page, url }) => {
  // A journal that does not pack small: random bytes, as 93,000 characters.
  const long = `zkp-journal 1 clock local\n${randomBytes(70000).toString('base64')}\n`;
  await page.goto(`${url}/`);
  await page.evaluate((text) => localStorage.setItem('zkp.career', text), long);
  await page.reload();
  await page.waitForSelector('#offer-continue', { state: 'visible' });
  await page.click('#share');
  await expectMessage(page, 'too long for a link', 'a career too long for a link');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#message button')]);
  check(download.suggestedFilename() === 'career.zkj', `the download: ${download.suggestedFilename()}`);
  check(readFileSync(await download.path(), 'utf8') === long, 'the download is not the career');
});

test('tells a damaged or foreign link once, replays and keeps nothing, and offers the kept career', async ({ page, url }) => {
  const kept = 'zkp-journal 1 clock local\n';
  const good = fragmentOf(journalOf(chars('Ace\n\n')));
  const middle = Math.floor(good.length / 2);
  const damaged = {
    'a letter changed': `${good.slice(0, middle)}${good[middle] === 'A' ? 'B' : 'A'}${good.slice(middle + 1)}`,
    'cut short': good.slice(0, middle),
    'not base64': '#career=a+b/c',
    'not a journal': fragmentOf('<html>hello</html>'),
    "another page's fragment": '#top',
  };
  await page.goto(`${url}/`);
  await page.evaluate((k) => localStorage.setItem('zkp.career', k), kept);
  let n = 0;
  for (const [what, hash] of Object.entries(damaged)) {
    await page.goto(`${url}/?n=${n += 1}${hash}`);
    await expectMessage(page, 'the link is damaged or is not a link to a ZKP career', what);
    await page.waitForSelector('#offer-continue', { state: 'visible' });
    check(!(await page.textContent('#state')).includes('Replaying'), `${what}: replayed`);
    check(await page.evaluate(() => localStorage.getItem('zkp.career')) === kept, `${what}: the kept career changed`);
  }
});

// ---- the almanac's web page -------------------------------------------------

// The chart texts that stand out of their chart's rendered box, named.
async function cutLabels(page) {
  return page.evaluate(() => {
    const cut = [];
    for (const svg of document.querySelectorAll('svg.chart')) {
      const box = svg.getBoundingClientRect();
      for (const t of svg.querySelectorAll('text')) {
        const b = t.getBoundingClientRect();
        if (b.left < box.left - 0.5 || b.right > box.right + 0.5 || b.top < box.top - 0.5 ||
            b.bottom > box.bottom + 0.5) {
          cut.push(`"${t.textContent}" in ${svg.getAttribute('aria-label')}`);
        }
      }
    }
    return cut;
  });
}

const kZkp = join(kRoot, 'build/test/app/zkp');  // the terminal program

// `zkp almanac NAME --html almanac.html` on `journal`: its status, the page
// (bytes) and its standard error.
function nativeAlmanac(name, journal) {
  const dir = mkdtempSync(join(tmpdir(), 'zkp-almanac-'));
  writeFileSync(join(dir, name), journal);
  const r = spawnSync(kZkp, ['almanac', name, '--html', 'almanac.html'], { cwd: dir, encoding: 'utf8' });
  const html = existsSync(join(dir, 'almanac.html')) ? readFileSync(join(dir, 'almanac.html')) : null;
  rmSync(dir, { recursive: true, force: true });
  return { status: r.status, html, err: r.stderr };
}

// A real career of `shows` shows, its journal and its almanac as the
// terminal program writes them: the soak's bot plays the shows, the program
// keeps the journal. Made once for each length.
const careers = new Map();
function soakCareer(shows) {
  if (careers.has(shows)) return careers.get(shows);
  const dir = mkdtempSync(join(tmpdir(), 'zkp-almanac-'));
  const soak = spawnSync(join(kRoot, 'build/test/tests/soak/soak'),
                         ['--shows', String(shows), '--dir', dir], { encoding: 'utf8' });
  check(existsSync(join(dir, 'soak.keys')), `the soak wrote no key script: ${soak.stderr}`);
  const play = spawnSync(kZkp, ['--script', 'soak.keys', '--journal', 'career.zkj', '--clock', kClock,
                                '--frames', '/dev/null'], { cwd: dir, encoding: 'utf8' });
  check(play.status === 0, `zkp --script: ${play.stderr}`);
  const journal = readFileSync(join(dir, 'career.zkj'), 'utf8');
  rmSync(dir, { recursive: true, force: true });
  const almanac = nativeAlmanac('career.zkj', journal);
  check(almanac.status === 0, `zkp almanac: ${almanac.err}`);
  careers.set(shows, { journal, html: almanac.html });
  return careers.get(shows);
}

test("the almanac's charts keep every label whole at any width", async ({ page, url }) => {
  writeFileSync(join(fixtures, 'almanac.html'), soakCareer(150).html);
  for (const width of [360, 412, 768, 1024, 1280, 1920]) {
    await page.setViewportSize({ width, height: 900 });
    await page.goto(`${url}/fixtures/almanac.html`);
    const cut = await cutLabels(page);
    const found = await page.evaluate(() => {
      const charts = [...document.querySelectorAll('svg.chart')];
      const money = charts.find((svg) => svg.getAttribute('aria-label').startsWith('money'));
      return {
        charts: charts.length,
        moneyTicks: [...money.querySelectorAll('text.tick[text-anchor="end"]')].map((t) => t.textContent),
        untitled: [...document.querySelectorAll('svg.chart circle, svg.reigns rect')]
          .filter((p) => !p.querySelector('title')).length,
        points: document.querySelectorAll('svg.chart circle').length,
        years: [...money.querySelectorAll('text.year')].map((t) => t.textContent),
      };
    });
    check(found.charts === 4, `${width} px: ${found.charts} charts, not 4`);
    check(cut.length === 0, `${width} px: labels cut: ${cut.join(', ')}`);
    check(found.moneyTicks.length >= 3 && found.moneyTicks.every((t) => /^-?\$\d+(\.\d)?[KMB]?$/.test(t)),
          `${width} px: the money axis reads ${found.moneyTicks.join(' ')}`);
    check(found.untitled === 0, `${width} px: ${found.untitled} points without a tooltip`);
    check(found.points === 150 * 5, `${width} px: ${found.points} points, not one a show and series`);
    check(JSON.stringify(found.years) === '["2000","2001"]', `${width} px: years ${found.years}`);
    if (width === 1280) await page.screenshot({ path: join(kOut, 'almanac-1280.png'), fullPage: true });
  }
});

// The almanac the page shows: the bytes it offers for download.
async function shownAlmanac(page) {
  await page.waitForSelector('#almanac-view', { state: 'visible', timeout: 60000 });
  return Buffer.from(await page.evaluate(async () => {
    const response = await fetch(document.getElementById('almanac-download').href);
    return [...new Uint8Array(await response.arrayBuffer())];
  }));
}

test("the almanac of a kept or an opened career is the command line's, byte for byte", async ({ page, url }) => {
  const kept = soakCareer(150);
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${url}/`);
  await page.evaluate((text) => localStorage.setItem('zkp.career', text), kept.journal);
  await page.goto(`${url}/`);
  await page.waitForSelector('#offer-continue', { state: 'visible' });
  await page.waitForLoadState('load');
  check(!asked.some((p) => p.startsWith('/zkp-almanac.')), `the page fetched the almanac's program: ${asked}`);
  const asking = Date.now();
  await page.click('#almanac');
  check((await shownAlmanac(page)).equals(kept.html), "the kept career's almanac differs from zkp almanac's");
  measured.push(`the almanac of 150 shows on the page, its program fetched: ${Date.now() - asking} ms`);
  const title = await page.frameLocator('#almanac-frame').locator('h1').textContent();
  check(title.startsWith('ZKP almanac of promoter'), `the frame shows "${title}"`);
  await page.click('#almanac-close');

  // A journal opened on the page, while the kept career waits.
  const opened = journalOf(showKeys());
  const want = nativeAlmanac('opened.zkj', opened);
  check(want.status === 0, `zkp almanac: ${want.err}`);
  writeFileSync(join(fixtures, 'opened.zkj'), opened);
  await page.setInputFiles('#open-journal', join(fixtures, 'opened.zkj'));
  await page.click('#offer-almanac');
  check((await shownAlmanac(page)).equals(want.html), "the opened journal's almanac differs from zkp almanac's");
  check(await page.evaluate(() => localStorage.getItem('zkp.career')) === kept.journal, 'the kept career changed');
});

test('a journal that cannot be told as an almanac gets one line, and nothing kept changes', async ({ page, url }) => {
  const kept = 'zkp-journal 1 clock local\n';
  await page.goto(`${url}/`);
  await page.evaluate((text) => localStorage.setItem('zkp.career', text), kept);
  await page.goto(`${url}/`);
  const cases = [
    ['unfit.zkj', 'zkp-journal 1 clock 12:00:00.00+7\nsession 12:00:00.00\nclock 12:00:00.00\n'],
    ['torn.zkj', `${journalOf(chars('Ace\n\n1\n')).slice(0, -9)}`],
    ['foreign.zkj', '<!doctype html><p>not a journal</p>\n'],
    ['icon.zkj', readFileSync(join(kPage, 'icon-192.png'))],
  ];
  for (const [name, bytes] of cases) {
    const want = nativeAlmanac(name, bytes);
    const line = want.err.trim();
    check(want.status === 2 && line !== '' && !line.includes('\n'), `zkp almanac ${name}: ${want.err}`);
    writeFileSync(join(fixtures, name), bytes);
    await page.setInputFiles('#open-journal', join(fixtures, name));
    await page.click('#offer-almanac');
    await expectMessage(page, line, name);
    check(await page.textContent('#message') === line, `${name}: the message is more than zkp's line`);
    check(await page.isHidden('#almanac-view'), `${name}: an almanac is shown`);
  }
  check(await page.evaluate(() => localStorage.getItem('zkp.career')) === kept, 'the kept career changed');
});

// ---- offline: the app's manifest and service worker -------------------------

// A copy of the built page on a server of its own, which the test stops to
// take the network away.
async function servedCopy() {
  const dir = mkdtempSync(join(tmpdir(), 'zkp-web-copy-'));
  cpSync(kPage, dir, { recursive: true });
  return { dir, server: await serve(dir, fixtures) };
}

// The version and the files that the build's worker keeps.
function workerOf(dir) {
  const source = readFileSync(join(dir, 'sw.js'), 'utf8');
  return { version: source.match(/const kVersion = '(\w+)';/)[1],
           files: JSON.parse(source.match(/const kFiles = (\[.*\]);/)[1]) };
}

// Waits until the page's worker controls it and keeps every file of
// `worker`'s build, in the one cache of its version.
async function waitForKept(page, worker) {
  const want = JSON.stringify({ controlled: true, caches: [[`zkp-${worker.version}`, worker.files.length]] });
  let got = null;
  for (let tries = 0; tries < 300; ++tries) {
    got = JSON.stringify(await page.evaluate(async () => ({
      controlled: navigator.serviceWorker.controller !== null,
      caches: await Promise.all((await caches.keys()).map(async (name) => (
        [name, (await (await caches.open(name)).keys()).length]))),
    })));
    if (got === want) return;
    await page.waitForTimeout(100);
  }
  throw new Error(`the page is not kept offline: ${got}, not ${want}`);
}

async function goOffline(context, server) {
  await server.close();
  await context.setOffline(true);
}

test('after one visit the page loads and plays offline, and installs as an app', async ({ page, context }) => {
  const { dir, server } = await servedCopy();
  try {
    await page.goto(`${server.url}/?clock=${kClock}`);
    const worker = workerOf(dir);
    check(worker.files.includes('index.html') && worker.files.includes('zkp.wasm') &&
          !worker.files.includes('zkp-cli.js'), `the files kept: ${worker.files}`);
    await waitForKept(page, worker);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0, `the manifest: ${JSON.stringify(manifest.errors)}`);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);

    await goOffline(context, server);
    await page.reload();
    const keys = chars('Ace\n\n2\n');
    const want = scriptFrames(keys, kClock);
    await typeKeys(page, keys);
    await expectScreen(page, want.frames[want.frames.length - 2], 'played offline');
    const unkept = await page.evaluate(() => fetch('unkept.txt').then(() => 'answered', () => 'failed'));
    check(unkept === 'failed', 'a file that is not kept was answered: the network is not gone');

    // The almanac's program, never fetched by this page, is kept too.
    const career = journalOf(keys);
    await page.click('#almanac');
    check((await shownAlmanac(page)).equals(nativeAlmanac('career.zkj', career).html),
          "the almanac offline differs from zkp almanac's");
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a new build is what the next visit gets, and then what is kept offline', async ({ page, context }) => {
  const { dir, server } = await servedCopy();
  try {
    await page.goto(`${server.url}/`);
    const before = workerOf(dir);
    await waitForKept(page, before);
    // The build changes: the page's title, and so its version.
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<title>Build 2: '));
    const offline = spawnSync('node', [join(kRoot, 'web/offline.mjs'), dir], { encoding: 'utf8' });
    check(offline.status === 0, `web/offline.mjs: ${offline.stderr}`);
    const after = workerOf(dir);
    check(after.version !== before.version, 'the version stayed the same for a changed build');

    await page.goto(`${server.url}/`);
    check((await page.title()).startsWith('Build 2: '), `the next visit got "${await page.title()}"`);
    await waitForKept(page, after);
    await goOffline(context, server);
    await page.reload();
    check((await page.title()).startsWith('Build 2: '), `offline, the page is "${await page.title()}"`);
    await page.waitForFunction(() => window.zkp.host.waiting);
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// ---- the simulator's web page -------------------------------------------------

test("the simulation's charts keep every label whole at any width", async ({ page, url }) => {
  const dir = mkdtempSync(join(tmpdir(), 'zkp-simulate-'));
  const strategies = ['random', 'stars', 'stars-narrated', 'campaigns', 'frugal'];
  const run = spawnSync(kZkp,
                        ['simulate', '--careers', '20', '--years', '2', '--strategy', strategies.join(','),
                         '--html', 'odds.html'], { cwd: dir, encoding: 'utf8' });
  check(run.status === 0, `zkp simulate: ${run.stderr}`);
  writeFileSync(join(fixtures, 'odds.html'), readFileSync(join(dir, 'odds.html')));
  rmSync(dir, { recursive: true, force: true });
  for (const width of [360, 412, 768, 1024, 1280, 1920]) {
    await page.setViewportSize({ width, height: 900 });
    await page.goto(`${url}/fixtures/odds.html`);
    const cut = await cutLabels(page);
    const found = await page.evaluate(() => {
      const charts = [...document.querySelectorAll('svg.chart')];
      const label = (svg) => svg.getAttribute('aria-label');
      const money = charts.filter((svg) => label(svg).startsWith('money'));
      return {
        charts: charts.map(label),
        legend: [...charts[0].querySelectorAll('text.legend')].map((t) => t.textContent),
        moneyTicks: money.flatMap((svg) => [...svg.querySelectorAll('text.tick[text-anchor="end"]')])
          .map((t) => t.textContent),
        untitled: [...document.querySelectorAll('svg.chart circle, svg.chart rect.bar')]
          .filter((p) => !p.querySelector('title')).length,
        colours: [...new Set([...charts[0].querySelectorAll('path.line')].map((p) => p.getAttribute('stroke')))],
        moneyTip: document.querySelector('svg.chart[aria-label^="money"] circle title')?.textContent || '',
        width: document.documentElement.scrollWidth,
      };
    });
    check(cut.length === 0, `${width} px: labels cut: ${cut.join(', ')}`);
    check(found.charts.length === 1 + 2 * strategies.length + 1,
          `${width} px: the charts are ${found.charts.join('; ')}`);
    check(JSON.stringify(found.legend) === JSON.stringify(strategies), `${width} px: the legend reads ${found.legend}`);
    check(found.colours.length === strategies.length, `${width} px: line colours ${found.colours}`);
    check(found.moneyTicks.length >= 3 * strategies.length &&
          found.moneyTicks.every((t) => /^-?\$\d+(\.\d)?[KMB]?$/.test(t)),
          `${width} px: the money axes read ${found.moneyTicks.join(' ')}`);
    check(/: P5 \$\d{1,3}(,\d{3})+, P25 \$/.test(found.moneyTip), `${width} px: a money tooltip reads "${found.moneyTip}"`);
    check(found.untitled === 0, `${width} px: ${found.untitled} points or bars without a tooltip`);
    check(width < 640 || found.width <= width, `${width} px: the page is ${found.width} px wide`);
    if (width === 1280) await page.screenshot({ path: join(kOut, 'simulate-1280.png'), fullPage: true });
  }
});

// ---- measurements, written down, never asserted ------------------------------

test('measures the transfer, the first frame and a key press', async ({ page, url }) => {
  // The almanac's program is fetched only when an almanac is asked for
  // (and by the offline copy once the page has loaded): not the page's.
  const almanac = (f) => f.startsWith('zkp-almanac.');
  const files = readdirSync(kPage).filter((f) => f !== 'zkp-cli.js');
  const totals = { page: 0, almanac: 0 };
  for (const f of files) {
    const gz = gzipSync(readFileSync(join(kPage, f))).length;
    totals[almanac(f) ? 'almanac' : 'page'] += gz;
    measured.push(`transfer ${f}: ${gz} bytes gzip`);
  }
  const kb = (n) => `${n} bytes gzip (${(n / 1024).toFixed(0)} KB)`;
  measured.push(`transfer, whole page: ${kb(totals.page)}`);
  measured.push(`transfer, the almanac's program, when asked for: ${kb(totals.almanac)}`);
  const firsts = [];
  for (let i = 0; i < 7; ++i) {
    await page.goto(`${url}/?clock=${kClock}`);
    await page.waitForFunction(() => window.zkpTimings.firstFrame !== undefined);
    firsts.push(await page.evaluate(() => window.zkpTimings.firstFrame));
  }
  const steps = await page.evaluate(() => JSON.stringify(window.zkpTimings, (k, v) => (
    typeof v === 'number' ? Math.round(v) : v)));
  measured.push(`the last load's steps (ms after navigation start): ${steps}`);
  firsts.sort((a, b) => a - b);
  measured.push(`first frame after navigation start: median ${firsts[3].toFixed(0)} ms ` +
                `(min ${firsts[0].toFixed(0)}, max ${firsts[6].toFixed(0)}, 7 loads)`);
  // From keydown to the animation frame in which the widget shows the key.
  const delays = [];
  for (const ch of 'Promoter') {
    await page.waitForFunction(() => window.zkp.host.waiting);
    await page.evaluate(() => {
      window.zkpKey = new Promise((done) => {
        document.addEventListener('keydown', () => {
          const t0 = performance.now();
          const before = window.zkp.term.buffer.active.getLine(1).translateToString(true);
          let frames = 0;
          const look = () => {
            frames += 1;
            const now = window.zkp.term.buffer.active.getLine(1).translateToString(true);
            if (now !== before || frames > 60) done({ ms: performance.now() - t0, frames });
            else requestAnimationFrame(look);
          };
          requestAnimationFrame(look);
        }, { once: true, capture: true });
      });
    });
    await page.keyboard.type(ch);
    delays.push(await page.evaluate(() => window.zkpKey));
  }
  const ms = delays.map((d) => d.ms).sort((a, b) => a - b);
  measured.push(`key press to shown: median ${ms[Math.floor(ms.length / 2)].toFixed(1)} ms, ` +
                `animation frames ${delays.map((d) => d.frames).join(' ')}`);
});

// ---- the run -----------------------------------------------------------------

const only = process.argv.slice(2);
const chosen = tests.filter((t) => only.length === 0 || only.some((o) => t.name.includes(o)));
const server = await serve(kPage, fixtures);
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
let failed = 0;
for (const t of chosen) {
  const profile = mkdtempSync(join(tmpdir(), 'zkp-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium, headless: true, args, viewport: { width: 1000, height: 760 }, ...t.device,
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  try {
    await t.fn({ page, context, url: server.url });
    if (problems.length > 0) throw new Error(`errors on the page: ${problems.join('; ')}`);
    console.log(`ok   ${t.name}`);
  } catch (e) {
    failed += 1;
    console.log(`FAIL ${t.name}\n${e.stack || e}`);
    await page.screenshot({ path: join(kOut, 'failure.png') }).catch(() => {});
  }
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}
await server.close();
rmSync(fixtures, { recursive: true, force: true });
if (measured.length > 0) {
  writeFileSync(join(kOut, 'measurements.txt'), `${measured.join('\n')}\n`);
  console.log(measured.map((m) => `  ${m}`).join('\n'));
}
console.log(`${chosen.length - failed} of ${chosen.length} browser tests passed`);
process.exit(failed === 0 ? 0 : 1);
