// A safety-file record for the tests and the benchmark of the host's PDF, and the page script that stores it
// in the web view's storage the way the program keeps it (the state record in local storage, the page images
// in the image store), in the host's window and in Chromium alike.

/** The state record: one company with two bound documents, a safety file with client pages. */
export function pdfRecordState({ companyDocs, clientPages }) {
  return {
    company: {
      name: 'Karoo Thermal Surveys',
      short: 'KTS',
      prefix: 'KTS',
      ceoName: 'Anna Mokoena',
      ceoTitle: 'Managing Director',
    },
    companyDocs,
    people: [],
    register: [],
    projects: [
      {
        id: 'pr-1',
        createdAt: '2026-01-05',
        fields: {
          projectNo: 'P-2041',
          projectName: 'Substation survey',
          clientCompany: 'Eskara Grid',
          fileDate: '2026-02-01',
        },
        selectedDocIds: ['A04', ...companyDocs.map((d) => d.code)],
        appointees: {},
        personnelIds: [],
        overrides: {},
        clientUploads: { A10: { pages: clientPages } },
      },
    ],
    activeProjectId: 'pr-1',
    registerRev: '01',
  };
}

/**
 * Page script text: on the first load it waits for the program's own first writes, stores the record that
 * makeRecord() gives (an async function in the page that answers {state, files}; it may read the record the
 * program stored at its first start with storedMembers()) and reloads; on the next load it opens the complete file's output,
 * reports {output: {images, jpegBytes, hashes, titles}} for the page images printed (their count with repeats,
 * their JPEG bytes, the SHA-256 of each distinct one) and the documents' titles, and clicks its print button, or
 * the button named. `report`
 * must be defined.
 */
export function seedAndOpenOutput(makeRecordSource, buttonText = 'Print / Save complete file as PDF →') {
  return `
  const seeded = 'pelverin-test-seeded';
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const button = async (text) => {
    for (let i = 0; i < 600; i++) {
      const found = Array.from(document.querySelectorAll('button')).find((b) => b.textContent.trim() === text && !b.disabled);
      if (found) return found;
      await wait(100);
    }
    throw new Error('no button ' + text);
  };
  // The members of the record the program stored at its first start (the company, the register, ...).
  const storedMembers = () => new Promise((res, rej) => {
    const r = indexedDB.open('pvn-arde-record');
    r.onerror = () => rej(r.error);
    r.onsuccess = () => {
      const get = r.result.transaction('parts').objectStore('parts').get('main');
      get.onsuccess = () => { r.result.close(); res(get.result.members); };
      get.onerror = () => rej(get.error);
    };
  });
  (async () => {
    try {
      if (!localStorage.getItem(seeded)) {
        // The program's own first writes come first: the record store and the record it stores at its start.
        const recordStored = () => new Promise((res) => {
          const r = indexedDB.open('pvn-arde-record');
          r.onerror = () => res(false);
          r.onsuccess = () => {
            try {
              const get = r.result.transaction('parts').objectStore('parts').get('main');
              get.onsuccess = () => { r.result.close(); res(Boolean(get.result)); };
              get.onerror = () => { r.result.close(); res(false); };
            } catch { r.result.close(); res(false); }
          };
        });
        for (let i = 0; ; i++) {
          // Asked only once the store exists, so that asking never creates it.
          if ((await indexedDB.databases()).some((d) => d.name === 'pvn-arde-record') && (await recordStored())) break;
          if (i > 600) throw new Error('the program stored no record at its start');
          await wait(100);
        }
        const { state, files } = await (${makeRecordSource})();
        const db = await new Promise((res, rej) => {
          const r = indexedDB.open('pvn-arde-files', 1);
          r.onupgradeneeded = () => { if (!r.result.objectStoreNames.contains('files')) r.result.createObjectStore('files'); };
          r.onsuccess = () => res(r.result);
          r.onerror = () => rej(r.error);
        });
        await new Promise((res, rej) => {
          const tx = db.transaction('files', 'readwrite');
          for (const [k, v] of Object.entries(files)) tx.objectStore('files').put(v, k);
          tx.oncomplete = res;
          tx.onerror = () => rej(tx.error);
        });
        db.close();
        localStorage.setItem('pvn-arde-state-v1', JSON.stringify(state));
        localStorage.setItem(seeded, '1');
        // The page made a record store of its own at start: without it, the next start takes the record above
        // as an earlier version's.
        await new Promise((res, rej) => {
          const r = indexedDB.deleteDatabase('pvn-arde-record');
          r.onsuccess = res;
          r.onerror = () => rej(r.error);
        });
        location.reload();
        return;
      }
      (await button('Generate complete file →')).click();
      await button('Print / Save complete file as PDF →');
      // The sheets are drawn in steps, and page images are read from the store as the sheets look them up:
      // wait until every sheet is drawn and every page shows its image.
      for (let i = 0; i < 600; i++) {
        const pages = document.querySelectorAll('.cert-page');
        const drawn = !document.querySelector('.output-shell[aria-busy]');
        if (drawn && pages.length > 0 && document.querySelectorAll('.cert-page img').length === pages.length) break;
        await wait(100);
      }
      const printed = Array.from(document.querySelectorAll('.cert-page img')).map((img) => img.getAttribute('src'));
      const jpegs = printed.filter((src) => src.startsWith('data:image/jpeg;base64,'));
      const bytes = (src) => Uint8Array.from(atob(src.slice(src.indexOf(',') + 1)), (c) => c.charCodeAt(0));
      const hashes = [];
      for (const src of new Set(jpegs)) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes(src)));
        hashes.push(Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''));
      }
      const jpegBytes = jpegs.reduce((sum, src) => sum + atob(src.slice(src.indexOf(',') + 1)).length, 0);
      // The title of each document printed, as its sheets' title blocks show it.
      const titles = [...new Set(Array.from(document.querySelectorAll('.output-shell > section.sheet'), (sheet) =>
        sheet.firstElementChild.firstElementChild.children[1].textContent.trim()))];
      report({ output: { images: printed.length, jpegBytes, hashes, titles } });
      (await button(${JSON.stringify(buttonText)})).click();
    } catch (e) {
      report({ error: String(e && e.stack || e) });
    }
  })();`;
}
