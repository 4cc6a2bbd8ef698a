// What must fit on the output screen and its sheets, measured in the page as it is laid out: the title blocks'
// texts inside their cells on one line, the scanned signatures inside their table cells at their own
// proportions, and the output toolbar's buttons on one line each. The function runs in the page (Chromium
// through playwright, WebKitGTK through the window's probe) and answers with a list of faults, empty when all
// fits. It must stay self-contained: it is sent to the page as its source text.
export function fitFaults() {
  const faults = [];
  // Sheets off screen are not laid out until they are needed; measure all of them.
  for (const sheet of document.querySelectorAll('.sheet')) sheet.style.contentVisibility = 'visible';
  const slack = 0.5;
  const textRects = (node) => {
    const range = document.createRange();
    range.selectNodeContents(node);
    return Array.from(range.getClientRects()).filter((r) => r.width > 0);
  };
  const lines = (rects) => new Set(rects.map((r) => Math.round(r.top))).size;
  const describe = (el) => `"${el.textContent.trim().slice(0, 40)}"`;

  // Title blocks: every text inside the cell that holds it; the control cells on one line.
  document.querySelectorAll('.sheet').forEach((sheet, i) => {
    const block = sheet.firstElementChild?.firstElementChild;
    if (!block) return;
    for (const el of block.querySelectorAll('*')) {
      const box = el.getBoundingClientRect();
      for (const child of el.childNodes) {
        if (child.nodeType !== Node.TEXT_NODE || child.textContent.trim() === '') continue;
        for (const r of textRects(child))
          if (r.left < box.left - slack || r.right > box.right + slack)
            faults.push(
              `sheet ${i + 1}: title block text ${describe(el)} runs out of its cell by ${Math.max(box.left - r.left, r.right - box.right).toFixed(1)} px`,
            );
      }
    }
    const control = block.children[2];
    for (const cell of control?.children ?? [])
      if (lines(textRects(cell)) > 1) faults.push(`sheet ${i + 1}: title block cell ${describe(cell)} wraps`);
  });

  // Scanned signatures in sign-off tables: inside their cell, at their own proportions.
  for (const img of document.querySelectorAll('.doc-content img.sig-img')) {
    const cell = img.closest('td, th');
    if (!cell || !img.naturalWidth) continue;
    const r = img.getBoundingClientRect();
    const c = cell.getBoundingClientRect();
    if (r.left < c.left - slack || r.right > c.right + slack || r.top < c.top - slack || r.bottom > c.bottom + slack)
      faults.push(
        `a signature (${r.width.toFixed(0)} × ${r.height.toFixed(0)} px) runs out of its cell (${c.width.toFixed(0)} × ${c.height.toFixed(0)} px)`,
      );
    const drawn = r.width / r.height;
    const natural = img.naturalWidth / img.naturalHeight;
    if (Math.abs(drawn / natural - 1) > 0.03)
      faults.push(`a signature is drawn at ${drawn.toFixed(2)}:1 instead of ${natural.toFixed(2)}:1`);
  }

  // The output toolbar: each button on one line, inside the toolbar.
  const toolbar = document.querySelector('.output-shell > .no-print');
  if (toolbar && getComputedStyle(toolbar).display !== 'none') {
    const bar = toolbar.getBoundingClientRect();
    for (const button of toolbar.querySelectorAll('button')) {
      if (lines(textRects(button)) > 1) faults.push(`the toolbar button ${describe(button)} wraps`);
      const b = button.getBoundingClientRect();
      if (b.left < bar.left - slack || b.right > bar.right + slack)
        faults.push(`the toolbar button ${describe(button)} sticks out of the toolbar`);
    }
  }
  return faults;
}
