// ESLint for the page (TypeScript and React) and the Node scripts around it (tests, benchmarks, tools).
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import layers from './tools/layer-order.js';

// The page's unit tests and their helpers, which may build host answers and compare colours as they please.
const pageTests = ['page/**/*.test.{ts,tsx}', 'page/**/testing/**'];
const hostBoundary = 'page/shell/hostApi.ts';
const themeFile = 'page/shell/kit/theme.ts';

const hostOnlyThroughBoundary = [
  {
    selector: 'Literal[value=/^host[A-Z][A-Za-z]+$/]',
    message: 'Host operations are called through page/shell/hostApi.ts.',
  },
  {
    selector: "MemberExpression[property.name='hostApi']",
    message: 'The host object is reached through page/shell/hostApi.ts.',
  },
];

// A colour written in a string or a template (a hex colour such as #fff or #1F3057, or an rgb/rgba/hsl/hsla
// call), anywhere in the text: a style value, a shadow, a rule of a style sheet.
const colourPattern = String.raw`/#[0-9a-fA-F]{3,8}\b|\b(rgb|hsl)a?\(/`;
const coloursOnlyInTheme = [
  { selector: `Literal[value=${colourPattern}]`, message: `Colours are named in ${themeFile}.` },
  { selector: `TemplateElement[value.raw=${colourPattern}]`, message: `Colours are named in ${themeFile}.` },
];

export default tseslint.config(
  { ignores: ['dist/', 'build/', 'node_modules/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    rules: {
      // a leading underscore names a parameter or a left-out member that is unused on purpose
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true },
      ],
      // an empty catch is how the code says a failure is expected and of no consequence (a vanished /proc entry)
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  {
    files: ['page/**/*.{ts,tsx}'],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { 'react-hooks': reactHooks, layers },
    rules: {
      'layers/layer-order': 'error',
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    // the page reaches the host only through its one boundary module, and names its colours only in the theme
    files: ['page/**/*.{ts,tsx}'],
    ignores: pageTests,
    rules: { 'no-restricted-syntax': ['error', ...hostOnlyThroughBoundary, ...coloursOnlyInTheme] },
  },
  {
    files: [hostBoundary],
    ignores: pageTests,
    rules: { 'no-restricted-syntax': ['error', ...coloursOnlyInTheme] },
  },
  {
    files: [themeFile],
    ignores: pageTests,
    rules: { 'no-restricted-syntax': ['error', ...hostOnlyThroughBoundary] },
  },
  {
    // the page's unit tests run in Node (jsdom where they render)
    files: ['page/**/*.test.{ts,tsx}', 'page/**/test*/**'],
    languageOptions: { globals: { ...globals.browser, ...globals.node, ...globals.vitest } },
  },
  {
    // Node scripts; the browser tests also hand functions to the page, which run there
    files: ['**/*.{js,mjs,cjs}', 'vite.config.ts'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
);
