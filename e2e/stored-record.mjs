// What the record store holds, read in the page straight from IndexedDB rather than from the screens: for the
// tests of both engines that wait for a change to be stored. Each function is sent to the page as its source,
// so it must stay self-contained.

/** In the page: the company name in the record store, null while it holds no record. */
export async function storedCompanyName() {
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open('pvn-arde-record');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const main = await new Promise((resolve) => {
    const get = db.transaction('parts').objectStore('parts').get('main');
    get.onsuccess = () => resolve(get.result);
  });
  db.close();
  return main?.members?.company?.name ?? null;
}
