// The product's name, version and the maker's server, as the build defines them from product.json.
export const productLine: string = __PRODUCT_LINE__;
export const appVersion: string = __APP_VERSION__;
export const serverOrigin: string = __SERVER_ORIGIN__;
