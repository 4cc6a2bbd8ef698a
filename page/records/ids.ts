// Identifiers of records and stored images: "f", the time in milliseconds in base 36, then six random base-36
// characters. An id is never handed out twice in one page load, and never one that the caller reports as taken
// (the shell passes the image store's keys), so two records can never share an image.

const issued = new Set<string>();
const digits = '0123456789abcdefghijklmnopqrstuvwxyz';

function randomTail(length: number): string {
  const bytes = new Uint8Array(length);
  globalThis.crypto.getRandomValues(bytes);
  let tail = '';
  for (const byte of bytes) tail += digits[byte % 36];
  return tail;
}

export function newId(isTaken?: (id: string) => boolean): string {
  for (;;) {
    const id = `f${Date.now().toString(36)}${randomTail(6)}`;
    if (issued.has(id) || (isTaken && isTaken(id))) continue;
    issued.add(id);
    return id;
  }
}
