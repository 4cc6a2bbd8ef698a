// The bytes held in a base64 data URL (the form every stored image takes).

/** The bytes of a base64 data URL. */
export function dataUrlBytes(url: string): Uint8Array<ArrayBuffer> {
  const text = url.slice(url.indexOf(',') + 1);
  const fromBase64 = (Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }).fromBase64;
  try {
    if (fromBase64) return fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return new Uint8Array();
  }
}
