// The page: the game in a terminal widget, the card, the kept career and
// replays. The game itself is the program (zkp.js), run with the command
// line that the terminal game would be given.

import createZkp from './zkp.js';
import { callMain, makeHost } from './host.js';
import { keptCareer, holdCareer, keepCareer } from './career.js';
import { careerLink, linkedCareer, kLinkLimit } from './link.js';
import { almanacOf } from './almanac.js';

let errors = [];  // the program's standard error, line by line
window.zkpTimings = { script: performance.now() };  // measured by the browser tests
// The first run's program is made ready while the page sets itself up.
const config = () => ({ print: () => {}, printErr: (line) => errors.push(line) });
let early = createZkp(config());
const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);
// A parameter as written: '+' stays '+' (a clock's step), %XX is decoded.
function rawParam(name) {
  const m = location.search.match(new RegExp(`[?&]${name}=([^&]*)`));
  return m ? decodeURIComponent(m[1]) : null;
}
const kJournal = 'career.zkj';  // the journal of the game on the page
const kCard = 'Show.html';

const term = new Terminal({
  cols: 80, rows: 24, scrollback: 0, screenReaderMode: true,
  fontFamily: 'DejaVu Sans Mono, monospace', fontSize: 16,
});
term.open($('terminal'));
term.focus();

// The terminal as large as the window lets it be, all of 80x24 in view:
// the font grows or shrinks with the room left below the controls. The key
// row, 4px off the terminal, takes its height from the room when it is
// under the terminal, and its width when it is beside it (a short
// landscape screen).
const kFontSizes = { least: 6, most: 48 };
function fitTerminal() {
  const screen = $('terminal').querySelector('.xterm-screen');
  if (!screen) return;
  const frame = 2 * 4 + 16;  // the terminal's padding and the page's
  const terminal = $('terminal').getBoundingClientRect();
  const keys = $('keys').hidden ? null : $('keys').getBoundingClientRect();
  const beside = keys !== null && keys.top < terminal.bottom;
  const room = {
    width: document.documentElement.clientWidth - frame - (beside ? keys.width + 4 : 0),
    height: window.innerHeight - (terminal.top + window.scrollY) - frame - (keys && !beside ? keys.height + 4 : 0),
  };
  const fits = () => {
    const r = screen.getBoundingClientRect();
    return r.width <= room.width && r.height <= room.height;
  };
  let size = term.options.fontSize;
  const r = screen.getBoundingClientRect();
  const scale = Math.min(room.width / r.width, room.height / r.height);
  size = Math.max(kFontSizes.least, Math.min(kFontSizes.most, Math.floor(size * scale)));
  term.options.fontSize = size;
  while (!fits() && size > kFontSizes.least) term.options.fontSize = --size;
  while (size < kFontSizes.most) {
    term.options.fontSize = size + 1;
    if (!fits()) {
      term.options.fontSize = size;
      break;
    }
    size += 1;
  }
}
// Fitted again at the next animation frame when the window or anything
// else on the page changes size: the state line's text, a message, the
// offer, the "How to play" panel, the toolbar as it wraps.
let fitting = 0;
function refit() {
  cancelAnimationFrame(fitting);
  fitting = requestAnimationFrame(fitTerminal);
}
window.addEventListener('resize', refit);
const resized = new ResizeObserver(refit);
for (const part of document.querySelector('main').children) {
  if (part !== $('terminal')) resized.observe(part);
}

// On a short landscape screen the toolbar is put away behind the Menu
// button and dropped over the terminal; it goes away again when the
// terminal takes the focus, on Esc, or when "How to play" opens in its place.
function showMenu(open) {
  $('menu').setAttribute('aria-expanded', String(open));
  if (open) $('how-to').open = false;
}
$('menu').onclick = () => showMenu($('menu').getAttribute('aria-expanded') !== 'true');
for (const part of [$('menu'), $('controls')]) {
  part.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' || $('menu').getAttribute('aria-expanded') !== 'true') return;
    showMenu(false);
    $('menu').focus();
  });
}
term.textarea.addEventListener('focus', () => showMenu(false));
$('how-to').addEventListener('toggle', () => {
  if ($('how-to').open) showMenu(false);
});

// The key row, shown on touch screens: each button types what the keyboard's
// key sends, into the widget's own input, so that the program decodes it as
// it decodes the keyboard. Its buttons never take the focus from the widget,
// so that the device's keyboard stays up while they are used.
const kRowBytes = { Enter: '\r', Backspace: '\x7f', Esc: '\x1b', Any: ' ' };
const kArrows = { Up: 'A', Down: 'B', Right: 'C', Left: 'D' };
$('keys').addEventListener('mousedown', (e) => e.preventDefault());
$('keys').addEventListener('click', (e) => {
  const key = e.target.closest('button')?.dataset.key;
  if (key === undefined) return;
  const arrow = kArrows[key] && (term.modes.applicationCursorKeysMode ? '\x1bO' : '\x1b[') + kArrows[key];
  term.input(arrow || kRowBytes[key] || key, true);
});
$('type-keys').onclick = () => term.focus();
$('key-row').checked = matchMedia('(pointer: coarse)').matches;
$('key-row').onchange = () => {
  $('keys').hidden = !$('key-row').checked;
  fitTerminal();
};
$('key-row').onchange();

let program = null;      // the running program's module
let startedFrom = null;  // the journal text the run began with
let keeping = false;     // the journal goes to local storage at every wait
let held = false;        // this tab holds the kept career
let lastKept = null;
let replayCard = null;   // the card of a replay, which writes no Show.html
let replayed = null;     // the replay's journal: { name, text, speed }
// The roster file that new games are booked from, { name, text }; null:
// the game's own. A game's journal keeps its roster, so a career continued
// or replayed needs no roster file.
let roster = null;
let rosterRun = null;    // the roster of the run under way, told if it is refused

// What the page is doing, in a line above the terminal.
let doing = 'playing';  // 'playing', 'replaying', 'ended' or 'replayed'
function showState() {
  const what = {
    playing: 'Playing.',
    replaying: `Replaying at speed ${replayed?.speed}; a key stops it.`,
    ended: 'The game is over.',
    replayed: 'The replay is over.',
  }[doing];
  const booked = rosterRun ? ` Booked from the roster ${rosterRun.name}.` : '';
  $('state').textContent = `${what}${booked} ${keeping ? 'This career is kept in this browser.'
                                                       : 'This career is not kept in this browser.'}`;
}

// A line on the page, with a button that does `action.run` when given.
function say(text, action = null) {
  $('message').textContent = text;
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = action.label;
    button.onclick = action.run;
    $('message').append(' ', button);
  }
  $('message').hidden = !text;
}

function readText(path) {
  try {
    return new TextDecoder().decode(program.FS.readFile(path));
  } catch {
    return null;
  }
}

// Keeps the journal as it stands, when it has changed since the run began.
function keepNow() {
  if (!keeping || !program) return;
  const text = readText(kJournal);
  if (text === null || text === startedFrom || text === lastKept) return;
  if (keepCareer(text)) {
    lastKept = text;
    return;
  }
  keeping = false;
  showState();
  $('keep').checked = false;
  say("The browser's storage is full, so this career is no longer kept from here on; " +
      'what was kept before is still there.');
}

const host = makeHost(term, {
  onWait: keepNow, onCard: (bytes) => { replayCard = bytes; }, speed: () => Number(replayed?.speed),
});
window.zkp = { term, host };  // for the browser tests

function ended(status) {
  doing = doing === 'replaying' ? 'replayed' : 'ended';
  showState();
  if (status !== 0) {
    say(errors.join('\n') || `The program ended with status ${status}.`);
    // A roster file that is refused is dropped: the next game is the game's own.
    if (rosterRun) {
      roster = null;
      rosterRun = null;
      showState();
      $('offer-text').textContent = 'The roster file was refused.';
      showOffer({ again: true });
    }
    return;
  }
  if (doing === 'replayed') {
    // The watcher may take the career on as theirs, unkept until they keep it.
    offered = { name: replayed.name, text: replayed.text, kept: false };
    $('offer-text').textContent = 'The replay is over: play this career on as yours, or start a new one.';
    showOffer();
    return;
  }
  $('offer-text').textContent = 'The game has ended.';
  showOffer({ again: true });
}

// Runs the program with `args`, the files given first put in its memory.
async function run(args, files = {}, booked = null) {
  rosterRun = booked;
  $('offer').hidden = true;
  showState();
  errors = [];
  replayCard = null;
  host.reset();
  term.reset();
  const made = early || createZkp(config());
  early = null;
  program = await made;
  program.zkpHost = host;
  window.zkpTimings.ready = window.zkpTimings.ready || performance.now();
  for (const [path, text] of Object.entries(files)) program.FS.writeFile(path, text);
  term.focus();
  ended(await callMain(program, args));
}

// Bouts watched hands-free (--pace), where the control gives seconds.
function paceArgs() {
  const given = $('pace').value.trim();
  return given === '' ? [] : ['--pace', given];
}

function startNew() {
  startedFrom = null;
  doing = 'playing';
  const args = ['--journal', kJournal, ...paceArgs()];
  const clock = rawParam('clock');
  if (clock !== null) args.push('--clock', clock);
  if (roster === null) {
    run(args);
    return;
  }
  run([...args, '--roster', roster.name], { [roster.name]: roster.text }, roster);
}

async function continueCareer(text, fromKept) {
  if (fromKept) {
    held = held || await holdCareer();
    if (!held) {
      say('This career is being played in another tab; this tab does not change it.');
      return;
    }
    keeping = true;
    showState();
    $('keep').checked = true;
    lastKept = text;
  }
  startedFrom = text;
  doing = 'playing';
  run(['--resume', kJournal, ...paceArgs()], { [kJournal]: text });
}

function speedText() {
  const given = $('speed').value.trim();
  return given === '' ? '1' : given;
}

function replay(name, text) {
  startedFrom = null;
  doing = 'replaying';
  replayed = { name, text, speed: speedText() };
  run(['--replay', name, '--speed', replayed.speed], { [name]: text });
}
// A speed typed during a replay is taken up as it plays: the program asks
// for it at its waits. One that --speed would refuse is not taken.
$('speed').addEventListener('input', () => {
  const given = $('speed').value.trim();
  if (doing !== 'replaying' || !/^(\d+\.?\d*|\.\d+)$/.test(given) || !(Number(given) > 0)) return;
  replayed.speed = given;
  showState();
});

// A journal file name for the program's memory, from an address or a name.
function fileName(address) {
  const last = address.split(/[/?#]/).filter((s) => s !== '').pop() || 'replay.zkj';
  return last.replace(/[^A-Za-z0-9._-]/g, '_');
}

async function replayAddress(address) {
  let text;
  try {
    const response = await fetch(address);
    if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`.trim());
    text = await response.text();
  } catch (e) {
    say(`zkp: ${address}: cannot read the journal: ${e.message}`);
    return;
  }
  replay(fileName(address), text);
}

let offered = null;  // the journal the offer is about: { name, text, kept }
function showOffer({ again = false } = {}) {
  $('offer-continue').hidden = again || !offered;
  $('offer-replay').hidden = again || !offered;
  $('offer-almanac').hidden = again || !offered;
  $('offer-new').textContent = again ? 'Play again' : 'Start a new game';
  $('offer').hidden = false;
}

$('offer-continue').onclick = () => continueCareer(offered.text, offered.kept);
$('offer-replay').onclick = () => replay(offered.name, offered.text);
$('offer-almanac').onclick = () => showAlmanac(offered.name, offered.text);
$('offer-new').onclick = () => {
  say('');
  startNew();
};

$('keep').onchange = async () => {
  term.focus();
  if (!$('keep').checked) {
    keeping = false;
    showState();
    return;
  }
  held = held || await holdCareer();
  if (!held) {
    $('keep').checked = false;
    say('The kept career is being played in another tab; this game is not kept.');
    return;
  }
  const kept = keptCareer();
  if (kept !== null && kept !== lastKept &&
      !confirm('Keeping this game replaces the career kept in this browser. Go on?')) {
    $('keep').checked = false;
    return;
  }
  keeping = true;
  showState();
  lastKept = null;
  startedFrom = null;
  keepNow();
};

$('show-card').onclick = () => {
  let bytes = null;
  try {
    bytes = replayCard || (program && program.FS.readFile(kCard));
  } catch {
    bytes = null;
  }
  // The card holds names as typed: it is shown as text, never as markup.
  $('card-text').textContent = bytes ? new TextDecoder().decode(bytes) : 'No show has been run yet.';
  const link = $('card-download');
  if (link.href) URL.revokeObjectURL(link.href);
  link.hidden = !bytes;
  if (bytes) link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  $('card').hidden = false;
};
$('card-close').onclick = () => {
  $('card').hidden = true;
  term.focus();
};

// The journal of what the terminal shows, or of the kept career.
function shownJournal() {
  if (doing === 'replaying' || doing === 'replayed') return replayed.text;
  return (program && readText(kJournal)) || keptCareer();
}

function downloadCareer() {
  const text = shownJournal();
  if (text === null) {
    say('There is no career to download yet.');
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = 'career.zkj';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
$('download-career').onclick = downloadCareer;

$('share').onclick = async () => {
  const text = shownJournal();
  if (text === null) {
    say('There is no career to link to yet.');
    return;
  }
  const { link, size } = await careerLink(text, location.origin + location.pathname);
  if (link === null) {
    say(`This career is too long for a link (${Math.ceil(size / 1024)} KB, at most ` +
        `${kLinkLimit / 1024} KB): download it instead, and send the file.`,
        { label: 'Download career (.zkj)', run: downloadCareer });
    return;
  }
  const told = 'The link holds the whole career; opening it replays the career, ' +
               'and nothing of it is sent to a server.';
  try {
    await navigator.clipboard.writeText(link);
    say(`A link to this career is copied. ${told}`);
  } catch {
    // No clipboard for the page (an address that is not secure): the
    // address bar shows the link instead.
    history.replaceState(null, '', link);
    say(`The browser lets the page copy nothing: copy the link from the address bar. ${told}`);
  }
  term.focus();
};

// A career in the address's fragment, replayed; a fragment that is not a
// career link, or a damaged one, is told, and nothing is kept.
async function replayLink(hash) {
  let text;
  try {
    text = await linkedCareer(hash);
  } catch {
    say('This address holds no career that can be read: the link is damaged or is not ' +
        'a link to a ZKP career. Nothing was replayed or kept.');
    offerKept();
    return;
  }
  replay('career-link.zkj', text);
}
// A link pasted into this tab changes only the fragment, which loads nothing.
window.addEventListener('hashchange', () => say('The address has changed: reload the page to replay ' +
                                                'the career of a link.'));

// The almanac in a frame of the page (no script runs in it), with links to
// open it in a tab of its own and to save it.
let almanacAddress = null;
function closeAlmanac() {
  if (almanacAddress) URL.revokeObjectURL(almanacAddress);
  almanacAddress = null;
  $('almanac-frame').removeAttribute('srcdoc');
  $('almanac-view').hidden = true;
}
let telling = false;  // an almanac is being made: a second ask waits for it
async function showAlmanac(name, text) {
  if (telling) return;
  telling = true;
  say('');
  $('almanac').disabled = true;
  $('offer-almanac').disabled = true;
  const made = await almanacOf(name, text);
  telling = false;
  $('almanac').disabled = false;
  $('offer-almanac').disabled = false;
  closeAlmanac();
  if (made.error) {
    say(made.error);
    return;
  }
  almanacAddress = URL.createObjectURL(new Blob([made.bytes], { type: 'text/html' }));
  $('almanac-open').href = almanacAddress;
  $('almanac-download').href = almanacAddress;
  $('almanac-frame').srcdoc = new TextDecoder().decode(made.bytes);
  $('almanac-view').hidden = false;
  $('almanac-view').scrollIntoView();
}
$('almanac').onclick = () => {
  const text = shownJournal();
  if (text === null) say('There is no career to tell yet.');
  else showAlmanac(kJournal, text);
};
$('almanac-close').onclick = () => {
  closeAlmanac();
  term.focus();
};

$('open-journal').onchange = async () => {
  const file = $('open-journal').files[0];
  if (!file) return;
  offered = { name: fileName(file.name), text: await file.text(), kept: false };
  $('offer-text').textContent = `${file.name} is open: continue the career, or watch it.`;
  showOffer();
};

$('open-roster').onchange = async () => {
  const file = $('open-roster').files[0];
  if (!file) return;
  // Named as the user named it, in the words of the program's error line;
  // never as the page's own files.
  const name = fileName(file.name);
  roster = { name: [kJournal, kCard].includes(name) ? `roster-${name}` : name, text: await file.text() };
  $('open-roster').value = '';
  say('');
  startNew();
};

if (params.get('speed') !== null) $('speed').value = params.get('speed');
if (params.get('pace') !== null) $('pace').value = params.get('pace');
// The kept career offered, or a new game when there is none.
function offerKept() {
  const kept = keptCareer();
  if (kept === null) {
    offered = null;
    $('offer-text').textContent = '';
    showOffer();
    return;
  }
  offered = { name: kJournal, text: kept, kept: true };
  $('offer-text').textContent = 'A career is kept in this browser: continue it where it was left?';
  showOffer();
}

const address = params.get('replay');
if (address !== null) replayAddress(address);
else if (location.hash !== '') replayLink(location.hash);
else if (keptCareer() !== null) offerKept();
else startNew();
