// ESLint for the page (TypeScript and React) and the Node scripts around it (tests, benchmarks, tools).
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import layers from './tools/layer-order.js';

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
    // the page reaches the host only through its one boundary module
    files: ['page/**/*.{ts,tsx}'],
    ignores: ['page/shell/hostApi.ts', 'page/**/*.test.{ts,tsx}', 'page/**/testing/**'],
    rules: {
      'no-restricted-syntax': [
        'error',
        {
          selector: 'Literal[value=/^host[A-Z][A-Za-z]+$/]',
          message: 'Host operations are called through page/shell/hostApi.ts.',
        },
        {
          selector: "MemberExpression[property.name='hostApi']",
          message: 'The host object is reached through page/shell/hostApi.ts.',
        },
      ],
    },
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
