// A journal's almanac, the web page that `zkp almanac JOURNAL --html FILE`
// writes: the program built with the almanac (zkp-almanac.js, which the
// game's zkp.js leaves out), fetched when an almanac is first asked for and
// run in a module of its own, so that the game on the page goes on as it was.

import { callMain } from './host.js';

const kPage = 'almanac.html';

// { bytes } of the page, or { error }: the program's line on a journal it
// refuses (`--replay`'s words: the file, the line and why).
export async function almanacOf(name, text) {
  const errors = [];
  let module;
  try {
    const { default: createZkpAlmanac } = await import('./zkp-almanac.js');
    module = await createZkpAlmanac({ print: () => {}, printErr: (line) => errors.push(line) });
  } catch (e) {
    return { error: `The almanac could not be made: ${e.message || e}` };
  }
  module.FS.writeFile(name, text);
  const status = await callMain(module, ['almanac', name, '--html', kPage]);
  if (status !== 0) return { error: errors.join('\n') || `The almanac ended with status ${status}.` };
  return { bytes: module.FS.readFile(kPage) };
}
