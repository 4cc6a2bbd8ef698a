// Vite plugin: after the page has been made one file, puts the security policy, with the hash of the page's one
// inline script, into a <meta http-equiv="Content-Security-Policy"> near the top of <head>, so that a plain
// browser enforces the same policy that the host sends as a header. The policy has no directive that a meta
// element cannot carry (frame-ancestors, report-uri, sandbox); any such directive is dropped from the meta copy.
import {
  buildServerOrigin,
  securityPolicy,
  withScriptHashes,
  inlineScriptText,
  scriptHashSource,
} from './page-security.mjs';

const notInMeta = ['frame-ancestors', 'report-uri', 'report-to', 'sandbox'];

export function metaPolicyText(policy) {
  return policy
    .split('; ')
    .filter((d) => !notInMeta.includes(d.split(' ')[0]))
    .join('; ');
}

export function cspMeta() {
  return {
    name: 'pelverin-csp-meta',
    enforce: 'post',
    generateBundle: {
      order: 'post',
      handler(_options, bundle) {
        const page = bundle['index.html'];
        if (!page || page.type !== 'asset') return;
        const html = String(page.source);
        const hash = scriptHashSource(inlineScriptText(html));
        const policy = metaPolicyText(withScriptHashes(securityPolicy(buildServerOrigin()), [hash]));
        const meta = `<meta http-equiv="Content-Security-Policy" content="${policy.replace(/"/g, '&quot;')}" />`;
        // Right after the charset declaration (which must stay first), before any script.
        const anchor = html.match(/<meta charset[^>]*>/i) ?? html.match(/<head[^>]*>/i);
        if (!anchor) throw new Error('the page has no <head>');
        const at = anchor.index + anchor[0].length;
        page.source = `${html.slice(0, at)}\n    ${meta}${html.slice(at)}`;
      },
    },
  };
}
