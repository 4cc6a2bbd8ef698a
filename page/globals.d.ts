// Build-time constants, defined from product.json by the page build.
declare const __PRODUCT_LINE__: string;
declare const __APP_VERSION__: string;
declare const __SERVER_ORIGIN__: string;
