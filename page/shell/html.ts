// The page's one HTML escaper and its one sanitiser. Every value that is put into markup goes through
// escapeHtml; every piece of HTML that a user edited (a saved document edit) goes through sanitizeEditedHtml
// before it is stored, shown, printed or restored.
import DOMPurify from 'dompurify';
import { asText } from '../records/coerce';

const escapes: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#39;',
};

/**
 * The value's text with & < > " ' escaped, safe in element content and in quoted attributes. Stored records
 * may hold anything, so text is taken as it is, a finite number as its digits, and every other value (null,
 * undefined, NaN, booleans, objects, lists) as "": never "[object Object]".
 */
export function escapeHtml(value: unknown): string {
  return asText(value).replace(/[&<>"']/g, (c) => escapes[c]);
}

/**
 * Whether an image source may be shown: only an inline image (data:image/...) or an object URL the page made
 * itself (blob:). Anything else, such as a remote address or a script URL, counts as a missing image.
 */
export function isSafeImageSource(src: unknown): src is string {
  return typeof src === 'string' && (src.startsWith('data:image/') || src.startsWith('blob:'));
}

/** The elements the master documents are written in. */
export const masterElements: readonly string[] = [
  'p',
  'strong',
  'em',
  'ul',
  'li',
  'table',
  'colgroup',
  'col',
  'thead',
  'tbody',
  'tr',
  'th',
  'td',
  'img',
];

// The elements of the master documents, plus those that in-place editing in the web view creates.
const allowedTags = [...masterElements, 'div', 'span', 'br', 'b', 'i', 'u'];

// Which attribute each element may keep, and which values pass.
const widthStyle = /^\s*width\s*:\s*\d{1,3}(\.\d+)?%\s*;?\s*$/i;
const tableClasses = new Set(['sig-table', 'wide-matrix']);
const attributeRules: Record<string, Record<string, (value: string) => boolean>> = {
  col: { style: (v) => widthStyle.test(v) },
  table: {
    style: (v) => widthStyle.test(v),
    class: (v) =>
      v.trim() !== '' &&
      v
        .trim()
        .split(/\s+/)
        .every((c) => tableClasses.has(c)),
  },
  tr: { class: (v) => v === 'header' || v === 'odd' || v === 'even' },
  img: {
    class: (v) => v === 'sig-img',
    src: (v) => v.startsWith('data:image/'),
    alt: () => true,
  },
  th: { colspan: (v) => /^\d{1,2}$/.test(v) },
  td: { colspan: (v) => /^\d{1,2}$/.test(v) },
};
const allowedAttributes = [...new Set(Object.values(attributeRules).flatMap((rules) => Object.keys(rules)))];

type Purifier = ReturnType<typeof DOMPurify>;
let purifier: Purifier | null = null;

function getPurifier(): Purifier {
  if (purifier) return purifier;
  if (typeof window === 'undefined') throw new Error('HTML cannot be sanitised without a document');
  const instance = DOMPurify(window);
  if (!instance.isSupported) throw new Error('HTML cannot be sanitised in this environment');
  instance.addHook('afterSanitizeAttributes', (node) => {
    const element = node as Element;
    if (!element.attributes) return;
    const rules = attributeRules[element.nodeName.toLowerCase()] ?? {};
    for (const attr of Array.from(element.attributes)) {
      const rule = rules[attr.name.toLowerCase()];
      if (!rule || !rule(attr.value)) element.removeAttribute(attr.name);
    }
    // An image whose source had to go would print as a broken-image box: it goes too.
    if (element.nodeName.toLowerCase() === 'img' && !element.hasAttribute('src')) element.remove();
  });
  purifier = instance;
  return instance;
}

/**
 * A user's edited document HTML reduced to the elements and attributes above: scripts, event handlers, links,
 * forms, frames and styles go; text of removed elements stays; an image is kept only with an inline data:image/
 * source. Needs a DOM (the page's window; jsdom in tests).
 */
export function sanitizeEditedHtml(html: unknown): string {
  return getPurifier().sanitize(asText(html), {
    ALLOWED_TAGS: allowedTags,
    ALLOWED_ATTR: allowedAttributes,
    ALLOW_DATA_ATTR: false,
    ALLOW_ARIA_ATTR: false,
    RETURN_TRUSTED_TYPE: false,
  }) as string;
}

// Characters a reader does not see: white space of every kind (no-break spaces included) and the zero-width ones.
const invisibleChar = /[\s\u200b-\u200d\u2060]/;
const invisibleText = new RegExp(invisibleChar.source, 'g');

/**
 * Whether the HTML shows a reader anything: text other than spaces, or an image, a table or a rule. What an
 * editor leaves behind when everything was deleted (`<br>`, `<p><br></p>`, `<div>&nbsp;</div>`) shows nothing,
 * and a saved edit that shows nothing is no edit. Needs a DOM, as the sanitiser does.
 */
export function hasVisibleContent(html: unknown): boolean {
  const text = asText(html);
  const known = visibleCache.get(text);
  if (known !== undefined) return known;
  if (startsWithVisibleText(text)) return true;
  const template = document.createElement('template');
  template.innerHTML = text;
  const content = template.content;
  const visible =
    content.querySelector('img, table, hr') !== null || (content.textContent ?? '').replace(invisibleText, '') !== '';
  // Lists of documents ask this of every saved edit at each drawing: the answers are kept for the texts last seen.
  if (visibleCache.size >= visibleCacheSize) visibleCache.clear();
  visibleCache.set(text, visible);
  return visible;
}

// A start tag or an end tag whose attributes, if any, are double-quoted or bare: the markup an editor saves.
const plainTag = /<\/?([a-zA-Z][a-zA-Z0-9]*)(?:\s+[^\s"'<>/=]+(?:\s*=\s*"[^"]*")?)*\s*\/?>/y;

/**
 * Whether the HTML, after plain tags only, comes to a character a reader sees: such a character is text of the
 * parsed HTML, so the answer is known without parsing it (a saved document's text is hundreds of kilobytes and
 * usually begins with its heading). A template's content is not its text, and anything else, such as an entity,
 * a comment or a tag of another shape, leaves the answer to the parser.
 */
function startsWithVisibleText(html: string): boolean {
  let at = 0;
  while (at < html.length) {
    const char = html[at];
    if (char === '<') {
      plainTag.lastIndex = at;
      const tag = plainTag.exec(html);
      if (!tag || tag[1].toLowerCase() === 'template') return false;
      at = plainTag.lastIndex;
    } else if (char === '&' || char === '\0') {
      // An entity may stand for a space; the parser drops a NUL.
      return false;
    } else if (invisibleChar.test(char)) {
      at++;
    } else return true;
  }
  return false;
}

const visibleCacheSize = 500;
const visibleCache = new Map<string, boolean>();
