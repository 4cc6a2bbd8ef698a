/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { viteSingleFile } from 'vite-plugin-singlefile';
import { readFileSync } from 'node:fs';
import { cspMeta } from './tools/vite-csp-meta.mjs';

// The one source of the product's name, version and the maker's server origin; the host build reads the same
// file. The server origin is a build setting: PELVERIN_SERVER_ORIGIN overrides the placeholder default.
const product = JSON.parse(readFileSync(new URL('./product.json', import.meta.url), 'utf8'));
const serverOrigin = process.env.PELVERIN_SERVER_ORIGIN || product.serverOrigin;

export default defineConfig({
  root: 'page',
  base: './',
  plugins: [react(), viteSingleFile(), cspMeta()],
  define: {
    __PRODUCT_LINE__: JSON.stringify(product.productLine),
    __APP_VERSION__: JSON.stringify(product.version),
    __SERVER_ORIGIN__: JSON.stringify(serverOrigin),
  },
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
    globals: true,
    // jsdom renders of whole safety files are slow on a loaded two-core machine; fail on hangs, not on load
    testTimeout: 30_000,
  },
});
