// Build-time constants, defined from product.json by the page build.
declare const __PRODUCT_LINE__: string;
declare const __APP_VERSION__: string;
declare const __SERVER_ORIGIN__: string;

// A module bundled as a worker and inlined into the page (the page is one file).
declare module '*?worker&inline' {
  const WorkerOfModule: new () => Worker;
  export default WorkerOfModule;
}
