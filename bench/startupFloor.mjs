// The start-up floor's page, the same in both engines: the reads the dashboard needs (every part of the record
// store, the image ids, the logo), the logo shown, and its painted frame, from navigation start. `report` is the
// page's own code that hands `result` ({ doneAt, parts, ids, logo }, or { error }) on to the benchmark.
// With `drawn` ({ lang, styles, body }: the program's own painted dashboard, its style sheets and the HTML of its
// body, as `drawnDashboardScript` takes them), the page shows that HTML at once after the same reads in place
// of the logo: the same screen, its text set in the same fonts, drawn with no code of the program at all.
export function startupFloorPage(report, drawn = null) {
  const inScript = (text) => JSON.stringify(text).replace(/<\//g, '<\\/');
  const head = drawn
    ? `<!doctype html><html lang="${drawn.lang}"><head><meta charset="utf-8"><title>floor</title><style>${drawn.styles.replace(/<\//g, '<\\/')}</style></head><body>`
    : '<!doctype html><title>floor</title><body>';
  return `${head}<script>
  // "Painted": a requestAnimationFrame, then a message posted from it, which runs once that frame is drawn.
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(0);
  }));
  const open = (name) => new Promise((resolve, reject) => {
    const r = indexedDB.open(name);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const report = (result) => { ${report} };
  (async () => {
    const record = await open('pvn-arde-record');
    const tx = record.transaction('parts');
    const [keys, values] = await Promise.all([request(tx.objectStore('parts').getAllKeys()), request(tx.objectStore('parts').getAll())]);
    const main = values[keys.indexOf('main')];
    const files = await open('pvn-arde-files');
    const ids = await request(files.transaction('files').objectStore('files').getAllKeys());
    const logoId = main && main.members.company.logoId;
    const logo = logoId ? await request(files.transaction('files').objectStore('files').get(logoId)) : null;
    record.close();
    files.close();
    const drawn = ${drawn ? inScript(drawn.body) : 'null'};
    if (drawn !== null) document.body.insertAdjacentHTML('afterbegin', drawn);
    else if (logo) {
      const image = new Image();
      image.src = logo;
      image.style.height = '48px';
      document.body.append(image);
      await image.decode();
    }
    const doneAt = await painted();
    report({ doneAt, parts: keys.length, ids: ids.length, logo: Boolean(logo) });
  })().catch((e) => report({ error: String(e) }));
</script>`;
}

/**
 * In the program's page, once its dashboard is painted: what `startupFloorPage` needs to draw the same screen,
 * the document's language, the text of the style sheets in its head and the body's HTML (with the style
 * sheets in it).
 */
export const drawnDashboardScript = `({
  lang: document.documentElement.lang,
  styles: [...document.head.querySelectorAll('style')].map((style) => style.textContent).join('\\n'),
  body: document.body.innerHTML,
})`;
