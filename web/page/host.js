// The page's side of the program's terminal: what the widget types, waited
// for by the program's key waits, and what the program draws, written to the
// widget. The program calls these through Module.zkpHost.

export function makeHost(term, { onWait, onCard, speed }) {
  const pending = [];  // typed and not yet taken
  let waiter = null;   // the program's wait, when it waits
  let firstFrameAt = null;

  term.onData((data) => {
    if (waiter) {
      const w = waiter;
      waiter = null;
      w(data);
    } else {
      pending.push(data);
    }
  });

  const host = {
    taken: 0,         // inputs the program has taken
    waiting: false,   // the program waits for input now
    // The next input, or null after `milliseconds` (below 0: no time limit).
    input(milliseconds) {
      if (pending.length > 0) {
        host.taken += 1;
        return Promise.resolve(pending.shift());
      }
      host.waiting = true;
      return new Promise((resolve) => {
        let timer = null;
        waiter = (data) => {
          if (timer !== null) clearTimeout(timer);
          host.waiting = false;
          host.taken += 1;
          resolve(data);
        };
        if (milliseconds >= 0) {
          timer = setTimeout(() => {
            waiter = null;
            host.waiting = false;
            resolve(null);
          }, milliseconds);
        }
      });
    },
    discardInput() {
      pending.length = 0;
    },
    // A new run: the old one's wait, if any, is given up.
    reset() {
      pending.length = 0;
      waiter = null;
      host.waiting = false;
      host.taken = 0;
    },
    write(output) {
      term.write(output);
      if (firstFrameAt === null) {
        firstFrameAt = performance.now();
        term.write('', () => { window.zkpTimings.firstFrame = performance.now(); });
      }
    },
    bell() {
      const box = document.getElementById('terminal');
      box.classList.add('bell');
      setTimeout(() => box.classList.remove('bell'), 150);
    },
    // The journal so far is complete: the program is about to wait.
    sync() {
      onWait();
    },
    // The speed a replay is asked to go on at (NaN: as it goes).
    speed() {
      return speed();
    },
    // A replay's card as it stands (bytes), kept in the program's memory.
    card(bytes) {
      onCard(bytes);
    },
  };
  return host;
}

// main(argc, argv) of the program's `module`, awaited through its waits for
// keys: its exit status.
export function callMain(module, args) {
  const words = ['zkp', ...args];
  const argv = module._malloc(4 * (words.length + 1));
  words.forEach((w, i) => { module.HEAP32[(argv >> 2) + i] = module.allocateUTF8(w); });
  module.HEAP32[(argv >> 2) + words.length] = 0;
  return module.ccall('main', 'number', ['number', 'number'], [words.length, argv], { async: true });
}
