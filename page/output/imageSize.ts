// The pixel size of a page image, from its PNG or JPEG header where it has one, else by decoding it.
/** The pixel size a PNG or JPEG header gives, or null for other data. */
export function encodedImageSize(b: Uint8Array): { width: number; height: number } | null {
  const u16 = (at: number) => (b[at] << 8) | b[at + 1];
  if (b.length >= 24 && b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) {
    return { width: u16(16) * 65536 + u16(18), height: u16(20) * 65536 + u16(22) };
  }
  if (b.length < 4 || b[0] !== 0xff || b[1] !== 0xd8) return null;
  for (let at = 2; at + 4 <= b.length;) {
    if (b[at] !== 0xff) return null;
    const marker = b[at + 1];
    if (marker === 0xff) {
      at++;
      continue;
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      at += 2;
      continue;
    }
    const frame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (frame) return at + 9 <= b.length ? { width: u16(at + 7), height: u16(at + 5) } : null;
    if (marker === 0xda || marker === 0xd9) return null;
    at += 2 + u16(at + 2);
  }
  return null;
}

/** An image's pixel size: from its header, else by decoding it. */
export async function imageSize(bytes: Uint8Array, url: string): Promise<{ width: number; height: number }> {
  const size = encodedImageSize(bytes);
  if (size) return size;
  const img = new Image();
  img.src = url;
  await img.decode();
  return { width: img.naturalWidth, height: img.naturalHeight };
}
