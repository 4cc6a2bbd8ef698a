/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { cspMeta } from './tools/vite-csp-meta.mjs';
import { pageDefines } from './tools/page-defines.mjs';

export default defineConfig({
  root: 'page',
  base: './',
  plugins: [react(), viteSingleFile(), cspMeta()],
  // product.json is the one source of the product's name, version and the maker's server origin (a build
  // setting: PELVERIN_SERVER_ORIGIN overrides its placeholder); the host build reads the same file.
  define: pageDefines(),
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    target: 'es2022',
    assetsInlineLimit: 100_000_000,
    reportCompressedSize: false,
    modulePreload: { polyfill: false },
    // The page's one inline script in ASCII, its other characters escaped: WebKit keeps a text of Latin-1
    // characters in one byte each, but the one emoji or dash of a 650 kB script makes the whole of it two bytes
    // a character, which costs the window 150-200 ms in parsing it before the page's code can even start.
    rolldownOptions: { output: { charset: 'ascii' } },
  },
  test: {
    root: '.',
    include: ['page/**/*.test.{ts,tsx}'],
    environment: 'node',
    setupFiles: ['page/testSetup.ts'],
    globals: true,
    // jsdom renders of whole safety files are slow on a loaded two-core machine; fail on hangs, not on load
    testTimeout: 30_000,
  },
});
