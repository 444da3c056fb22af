// A journal's almanac, the web page that `zkp almanac JOURNAL --html FILE`
// writes: the same program run once more, in a module of its own, so that
// the game on the page goes on as it was.

import createZkp from './zkp.js';
import { callMain } from './host.js';

const kPage = 'almanac.html';

// { bytes } of the page, or { error }: the program's line on a journal it
// refuses (`--replay`'s words: the file, the line and why).
export async function almanacOf(name, text) {
  const errors = [];
  let module;
  try {
    module = await createZkp({ print: () => {}, printErr: (line) => errors.push(line) });
  } catch (e) {
    return { error: `The almanac could not be made: ${e.message || e}` };
  }
  module.FS.writeFile(name, text);
  const status = await callMain(module, ['almanac', name, '--html', kPage]);
  if (status !== 0) return { error: errors.join('\n') || `The almanac ended with status ${status}.` };
  // The program makes its files with the permissions its umask leaves, and
  // in the browser's file system that leaves none: the page is made readable.
  module.FS.chmod(kPage, 0o444);
  return { bytes: module.FS.readFile(kPage) };
}
