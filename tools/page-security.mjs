// The page's security policy and the hash of its one inline script, shared by the page build (which writes the
// policy into a <meta http-equiv> element) and the host build (which sends it as a response header).
import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';

const root = new URL('../', import.meta.url);

/** product.json: the one source of the product's name, line, version, identifier and server origin. */
export function readProduct() {
  return JSON.parse(readFileSync(new URL('product.json', root), 'utf8'));
}

/** The maker's server origin for this build: PELVERIN_SERVER_ORIGIN, else product.json's placeholder. */
export function buildServerOrigin(env = process.env) {
  const origin = env.PELVERIN_SERVER_ORIGIN || readProduct().serverOrigin;
  if (!/^https?:\/\/[A-Za-z0-9.-]+(:\d+)?$/.test(origin)) {
    throw new Error(`the maker's server origin must be a bare origin such as https://host.example, not "${origin}"`);
  }
  return origin;
}

/** The policy as stored: tools/content-security-policy.txt with the server origin filled in. */
export function securityPolicy(serverOrigin) {
  const template = readFileSync(new URL('tools/content-security-policy.txt', root), 'utf8').trim();
  if (!template.includes('{makerServerOrigin}'))
    throw new Error('content-security-policy.txt lacks {makerServerOrigin}');
  return template.replace('{makerServerOrigin}', serverOrigin);
}

/** Appends hash sources to the policy's script-src directive. */
export function withScriptHashes(policy, hashes) {
  return policy
    .split('; ')
    .map((d) => (d.startsWith('script-src ') || d === 'script-src' ? [d, ...hashes].join(' ') : d))
    .join('; ');
}

const inlineScript = /<script\b([^>]*)>([\s\S]*?)<\/script>/gi;

/** The text of the document's one inline script; throws unless there is exactly one script element. */
export function inlineScriptText(html) {
  const scripts = [...html.matchAll(inlineScript)];
  if (scripts.length !== 1) throw new Error(`the page must have exactly one script element, found ${scripts.length}`);
  const [, attributes, text] = scripts[0];
  if (/\bsrc\s*=/.test(attributes)) throw new Error('the page script must be inline');
  return text;
}

/** The CSP hash source of a script text: 'sha256-<base64 digest>'. */
export function scriptHashSource(text) {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}
