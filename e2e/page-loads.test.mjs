import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSession } from './harness.mjs';

test('the built page loads in Chromium with its title and without script errors', async () => {
  const session = await openSession();
  try {
    const { page, errors } = await session.launch();
    assert.equal(await page.title(), 'Pelverin — Ardensy Edition');
    await page.waitForSelector('#root *');
    assert.deepEqual(errors, []);
  } finally {
    await session.dispose();
  }
});
