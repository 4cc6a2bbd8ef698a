// Saving benchmark, on the real root (shell test page) with a 1 MB and a 4 MB record:
// - the write of one change (the saver's JSON + local-storage write) against the floor (JSON.stringify of the
//   same record + setItem under the same key), measured in the same page run;
// - the delay from a change to its write, for one change and while typing without a pause;
// - keystroke handling while typing into a field: the handling of each key alone, and from the key event to
//   the end of its handling including any wait behind a write; medians and 95th percentiles.
// Run: node bench/saving.mjs   (prints figures; takes about a minute)
import { openShellHarness } from '../e2e/shell-harness/harness.mjs';

const harness = await openShellHarness();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor((xs.length * p) / 100))];
try {
  const { page } = await harness.launch();
  await page.evaluate(() => {
    // Record when the state entry is written.
    window.__writes = [];
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      const start = performance.now();
      const result = setItem.call(this, key, value);
      if (key === 'pvn-arde-state-v1') window.__writes.push({ start, end: performance.now() });
      return result;
    };
    // Keystroke handling: key event time to the end of the task that handled its input.
    // The handling alone: from the input event reaching the page to the end of the root's update for it.
    window.__keys = [];
    window.__handling = [];
    let keyAt = 0;
    let inputAt = 0;
    document.addEventListener('keydown', (e) => (keyAt = e.timeStamp), true);
    document.addEventListener('input', () => (inputAt = performance.now()), true);
    document.addEventListener('input', () => {
      const at = keyAt;
      const started = inputAt;
      queueMicrotask(() => window.__handling.push(performance.now() - started));
      setTimeout(() => window.__keys.push(performance.now() - at), 0);
    });
  });

  for (const mb of [1, 4]) {
    await page.evaluate(async (mb) => {
      const html = '<p>Edited paragraph of a master document with its wording kept as saved.</p>';
      const overrides = {};
      let size = 0;
      for (let i = 0; size < mb * 1e6 - 60_000; i++) {
        const body = html.repeat(2000);
        overrides['X' + i] = { html: body, date: '2026-03-05' };
        size += body.length;
      }
      window.__root.setState((s) => ({
        ...s,
        company: { ...s.company, name: '' },
        projects: [{ ...(s.projects[0] ?? {}), id: 'P1', overrides }],
        activeProjectId: 'P1',
      }));
      await new Promise((r) => setTimeout(r, 50));
      window.dispatchEvent(new Event('pagehide'));
    }, mb);
    const bytes = await page.evaluate(() => localStorage.getItem('pvn-arde-state-v1').length);

    // The write of one change, against the floor.
    const write = [];
    const floor = [];
    for (let i = 0; i < 8; i++) {
      const figures = await page.evaluate(async (i) => {
        window.__root.setState((s) => ({ ...s, company: { ...s.company, name: 'Change ' + i } }));
        await new Promise((r) => setTimeout(r, 30));
        const timeWrite = () => {
          const t = performance.now();
          window.dispatchEvent(new Event('pagehide'));
          return performance.now() - t;
        };
        const timeFloor = () => {
          const t = performance.now();
          localStorage.setItem('pvn-arde-state-v1', JSON.stringify(window.__root.state));
          return performance.now() - t;
        };
        // Alternate the order so that neither side always runs on a warmer engine.
        if (i % 2) {
          const floor = timeFloor();
          return { floor, write: timeWrite() };
        }
        const write = timeWrite();
        return { write, floor: timeFloor() };
      }, i);
      write.push(figures.write);
      floor.push(figures.floor);
    }

    // Delay from one change to its write.
    const single = await page.evaluate(async () => {
      window.__writes.length = 0;
      const at = performance.now();
      window.__root.setState((s) => ({ ...s, company: { ...s.company, name: 'One change' } }));
      await new Promise((r) => setTimeout(r, 2500));
      return window.__writes[0].end - at;
    });

    // Typing without a pause: 60 characters, one every 100 ms.
    await page.evaluate(() => {
      window.__keys.length = 0;
      window.__writes.length = 0;
      window.__typedAt = [];
      document.addEventListener('input', () => window.__typedAt.push(performance.now()));
    });
    await page.click('[data-field="name"]');
    await page.fill('[data-field="name"]', '');
    await page.evaluate(() => {
      window.__keys.length = 0;
      window.__handling.length = 0;
      window.__writes.length = 0;
      window.__typedAt.length = 0;
    });
    await page.keyboard.type('Thermographic survey of the main substation. '.repeat(2).slice(0, 60), { delay: 100 });
    await page.waitForTimeout(2500);
    const typing = await page.evaluate(() => {
      const delays = window.__typedAt.map((t) => {
        const w = window.__writes.find((x) => x.start >= t);
        return w ? w.end - t : Infinity;
      });
      return { keys: window.__keys, handling: window.__handling, delays, writes: window.__writes.length };
    });

    const w = median(write);
    const f = median(floor);
    console.log(`record of ${(bytes / 1e6).toFixed(2)} MB of JSON:`);
    console.log(`  write of one change: ${w.toFixed(1)} ms against the floor ${f.toFixed(1)} ms, ratio ${(w / f).toFixed(2)} (target ≤ 1.2)`);
    console.log(`  delay from one change to its write: ${single.toFixed(0)} ms (target ≤ 2000)`);
    console.log(`  typing ${typing.keys.length} keys 100 ms apart: ${typing.writes} writes, longest delay from a key to its write ${Math.max(...typing.delays).toFixed(0)} ms (target ≤ 2000)`);
    console.log(`  keystroke handling alone (event in to update done): median ${median(typing.handling).toFixed(1)} ms, 95th percentile ${pct(typing.handling, 95).toFixed(1)} ms (target p95 ≤ 16)`);
    console.log(`  key event to handled, including any wait behind a write: median ${median(typing.keys).toFixed(1)} ms, 95th percentile ${pct(typing.keys, 95).toFixed(1)} ms, longest ${Math.max(...typing.keys).toFixed(1)} ms`);
  }
} finally {
  await harness.dispose();
}
