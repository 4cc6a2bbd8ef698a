// The page's layer order as an ESLint rule: a module of the page imports only from its own layer and from the
// layers below it, never from a layer above it or from a sibling of its own rank. ARCHITECTURE.md describes the
// layers; this table is the one place that says their order. Unit tests and their helpers (`*.test.*`, folders
// named `testing`) may import from any layer, since they assemble screens over stores and records.
import path from 'node:path';

/** The page's layers, lowest first; the folders on one line are siblings that never import one another. */
export const pageLayers = [
  ['records'],
  ['shell'],
  ['catalogue'],
  ['storage'],
  ['templates'],
  ['output', 'help'],
  ['screens/shared'],
  ['screens/company', 'screens/builder', 'screens/dashboard'],
  ['app'],
  [''], // the entry files at the page's root
];

const pageRoot = path.resolve(import.meta.dirname, '..', 'page');

/** The layer folder that holds a file of the page ('' for the page's root), or null outside the page. */
function layerOf(file) {
  const rel = path.relative(pageRoot, file);
  if (rel.startsWith('..') || path.isAbsolute(rel)) return null;
  const parts = rel.split(path.sep);
  if (parts.length === 1) return '';
  if (parts[0] === 'screens' && parts.length > 2) return `screens/${parts[1]}`;
  return parts[0];
}

const rankOf = (layer) => pageLayers.findIndex((line) => line.includes(layer));

const isTestFile = (file) => /\.test\.[cm]?[jt]sx?$/.test(file) || file.split(path.sep).includes('testing');

const rule = {
  meta: {
    type: 'problem',
    docs: { description: 'keeps the page to its layer order (see ARCHITECTURE.md)' },
    schema: [],
  },
  create(context) {
    const file = context.filename;
    const from = layerOf(file);
    if (from === null || isTestFile(file)) return {};
    const fromRank = rankOf(from);
    const check = (node) => {
      const source = node.source;
      if (!source || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
      const to = layerOf(path.resolve(path.dirname(file), source.value));
      if (to === null || to === from) return;
      const toRank = rankOf(to);
      const name = (layer) => (layer === '' ? 'the page root' : layer + '/');
      if (fromRank < 0 || toRank < 0) {
        const unknown = fromRank < 0 ? from : to;
        context.report({ node: source, message: `${name(unknown)} is not in the layer table (tools/layer-order.js)` });
      } else if (toRank >= fromRank) {
        const why = toRank === fromRank ? 'a sibling layer' : 'a higher layer';
        context.report({ node: source, message: `${name(from)} may not import from ${name(to)}: ${why}` });
      }
    };
    return {
      ImportDeclaration: check,
      ExportNamedDeclaration: check,
      ExportAllDeclaration: check,
      ImportExpression: check,
    };
  },
};

export default { rules: { 'layer-order': rule } };
