// A safety-file record for the tests and the benchmark of the host's PDF, and the page script that stores it
// in the web view's storage the way the program keeps it (the state record in local storage, the page images
// in the image store), in the host's window and in Chromium alike.

/** The state record: one company with two bound documents, a safety file with client pages. */
export function pdfRecordState({ companyDocs, clientPages }) {
  return {
    company: { name: 'Karoo Thermal Surveys', short: 'KTS', prefix: 'KTS', ceoName: 'Anna Mokoena', ceoTitle: 'Managing Director' },
    companyDocs,
    people: [],
    register: [],
    projects: [{
      id: 'pr-1', createdAt: '2026-01-05',
      fields: { projectNo: 'P-2041', projectName: 'Substation survey', clientCompany: 'Eskara Grid', fileDate: '2026-02-01' },
      selectedDocIds: ['A04', ...companyDocs.map((d) => d.code)],
      appointees: {}, personnelIds: [], overrides: {},
      clientUploads: { A10: { pages: clientPages } },
    }],
    activeProjectId: 'pr-1',
    registerRev: '01',
  };
}

/**
 * Page script text: on the first load it waits for the program's own first writes, stores the record (the
 * images come from makeFiles(), an async function in the page that answers the image map) and reloads; on the
 * next load it opens the complete file's output, reports {output: time} and clicks its print button. `report` must be defined.
 */
export function seedAndOpenOutput(state, makeFilesSource) {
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
  (async () => {
    try {
      if (!localStorage.getItem(seeded)) {
        await wait(2500);
        const files = await (${makeFilesSource})();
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
        localStorage.setItem('pvn-arde-state-v1', ${JSON.stringify(JSON.stringify(state))});
        localStorage.setItem(seeded, '1');
        location.reload();
        return;
      }
      (await button('Generate complete file →')).click();
      const save = await button('Print / Save complete file as PDF →');
      report({ output: performance.now() });
      save.click();
    } catch (e) {
      report({ error: String(e && e.stack || e) });
    }
  })();`;
}
