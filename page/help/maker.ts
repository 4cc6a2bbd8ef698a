// The maker's endpoints and addresses. The server origin is a build setting (product.json); the update feed,
// the problem-report endpoint, the website and the support address all lie on that one site, so a build for
// another server changes them together.
import { serverOrigin } from '../shell/product';

/** The maker's server: an https origin without path or trailing slash. */
export const makerServerOrigin: string = serverOrigin.replace(/\/+$/, '');

/** The folder of the update feed; the feed itself is `latest.json` under it. */
export const updateFeedBase = `${makerServerOrigin}/pvn/updates`;
export const updateFeedUrl = `${updateFeedBase}/latest.json`;

/** Where problem reports are posted. */
export const reportEndpoint = `${makerServerOrigin}/problem_report.php`;

/** The site of a server origin: its host name without the first label when it has three or more labels
 * ("updates.pelverin.example" → "pelverin.example"); an IP address or a short name stays as it is. */
export function siteOf(origin: string): string {
  let host: string;
  try {
    host = new URL(origin).hostname;
  } catch {
    return origin;
  }
  if (/^[\d.]+$/.test(host) || host.startsWith('[')) return host;
  const labels = host.split('.');
  return labels.length >= 3 ? labels.slice(1).join('.') : host;
}

/** The maker's website, shown as plain text in the about box. */
export const makerWebsite = `www.${siteOf(makerServerOrigin)}`;

/** The maker's support address, shown in the about box and in the problem report's failure messages. */
export const supportAddress = `support@${siteOf(makerServerOrigin)}`;
