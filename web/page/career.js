// The kept career: the journal in the browser's local storage, written at
// every wait of the game, and held by one tab at a time.

const kKey = 'zkp.career';
const kLock = 'zkp.career';

export function keptCareer() {
  try {
    return localStorage.getItem(kKey);
  } catch {
    return null;
  }
}

// Takes the career for this tab for as long as the page lives; false when
// another tab holds it.
export function holdCareer() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request(kLock, { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      if (lock === null) return undefined;
      return new Promise(() => {});  // held until the page goes
    });
  });
}

// Keeps `text` as the career. False when the storage refuses it (full):
// what was kept before stays as it was.
export function keepCareer(text) {
  try {
    localStorage.setItem(kKey, text);
    return true;
  } catch {
    return false;
  }
}
