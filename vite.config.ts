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
