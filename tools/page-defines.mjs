// The build-time constants of the page (product line, version, the maker's server origin), from product.json
// and the build's PELVERIN_SERVER_ORIGIN. Used by the page build and by the test-only pages of the browser tests.
import { readProduct, buildServerOrigin } from './page-security.mjs';

export function pageDefines(env = process.env) {
  const product = readProduct();
  return {
    __PRODUCT_LINE__: JSON.stringify(product.productLine),
    __APP_VERSION__: JSON.stringify(product.version),
    __SERVER_ORIGIN__: JSON.stringify(buildServerOrigin(env)),
  };
}
