// A career in an address: the journal gzipped by the browser's own
// CompressionStream and written in base64url in the fragment, which the
// browser never sends to a server. Gzip rather than raw deflate for its
// check sum: a damaged link is told, never replayed as another career.

export const kLinkLimit = 64 * 1024;  // the longest fragment offered, in characters
const kPrefix = '#career=';
const kMostText = 64 * 1024 * 1024;   // what a fragment may unpack to

// `bytes` through a compression stream, refused when it grows past kMostText.
async function through(bytes, stream) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return new Uint8Array(await new Blob(chunks).arrayBuffer());
    size += value.length;
    if (size > kMostText) {
      reader.cancel();
      throw new Error('too long');
    }
    chunks.push(value);
  }
}

// The address of `base` that holds the journal `text`, and the fragment's
// length; the address is null when the fragment would be over kLinkLimit.
export async function careerLink(text, base) {
  const bytes = await through(new TextEncoder().encode(text), new CompressionStream('gzip'));
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  const code = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  return { link: code.length > kLinkLimit ? null : `${base}${kPrefix}${code}`, size: code.length };
}

// The journal in the fragment `hash`: null when there is no fragment; throws
// when the fragment is not a career link, or a damaged one.
export async function linkedCareer(hash) {
  if (hash === '' || hash === '#') return null;
  const code = hash.startsWith(kPrefix) ? hash.slice(kPrefix.length) : '';
  if (!/^[A-Za-z0-9_-]+$/.test(code)) throw new Error('not a career link');
  const bytes = Uint8Array.from(atob(code.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));
  const text = new TextDecoder('utf-8', { fatal: true })
    .decode(await through(bytes, new DecompressionStream('gzip')));
  if (!text.startsWith('zkp-journal ')) throw new Error('not a journal');
  return text;
}
