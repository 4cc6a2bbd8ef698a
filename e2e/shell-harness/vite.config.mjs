// Builds the test-only shell page (never into dist/); the harness picks the output folder.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const product = JSON.parse(readFileSync(new URL('../../product.json', import.meta.url), 'utf8'));

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  base: './',
  logLevel: 'warn',
  plugins: [react()],
  define: {
    __PRODUCT_LINE__: JSON.stringify(product.productLine),
    __APP_VERSION__: JSON.stringify(product.version),
    __SERVER_ORIGIN__: JSON.stringify(product.serverOrigin),
  },
  build: {
    outDir: fileURLToPath(new URL('../artifacts/shell-harness/', import.meta.url)),
    emptyOutDir: true,
    target: 'es2022',
    reportCompressedSize: false,
  },
});
