// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { escapeHtml, hasVisibleContent, isSafeImageSource, sanitizeEditedHtml } from './html';

describe('escapeHtml', () => {
  it.each([
    [`Smith & Sons <Pty> "Ltd" O'Brien`, 'Smith &amp; Sons &lt;Pty&gt; &quot;Ltd&quot; O&#39;Brien'],
    ['&amp;', '&amp;amp;'],
    ['$& $1 $$', '$&amp; $1 $$'],
    ['', ''],
    [42, '42'],
    [0, '0'],
    [true, ''],
    [null, ''],
    [undefined, ''],
    [Number.NaN, ''],
    [{ name: 'x' }, ''],
    [['a', 'b'], ''],
  ])('%j → %j', (value, expected) => {
    expect(escapeHtml(value)).toBe(expected);
  });

  it('never prints an object as [object Object]', () => {
    expect(escapeHtml({ toString: () => '<b>' })).toBe('');
  });
});

describe('isSafeImageSource', () => {
  it.each([
    ['data:image/png;base64,AAAA', true],
    ['blob:http://127.0.0.1/1234', true],
    ['https://example.test/a.png', false],
    ['javascript:alert(1)', false],
    ['data:text/html,<script>', false],
    [' data:image/png;base64,AAAA', false],
    ['', false],
    [null, false],
    [7, false],
  ])('%j → %s', (src, expected) => {
    expect(isSafeImageSource(src)).toBe(expected);
  });
});

describe('sanitizeEditedHtml', () => {
  it('keeps the markup of a master document as it is', () => {
    const master =
      '<p><strong>1. Appointment details</strong></p><table class="sig-table wide-matrix" style="width:100%;"><colgroup><col style="width: 32%"><col style="width: 67%"></colgroup>' +
      '<thead><tr class="header"><th colspan="4"><strong>A</strong></th></tr></thead>' +
      '<tbody><tr class="odd"><td><em>x</em></td><td><img class="sig-img" src="data:image/png;base64,AAAA" alt="signature"></td></tr></tbody></table>' +
      '<ul><li><p>one</p></li></ul><div><span><b>b</b><i>i</i><u>u</u><br></span></div>';
    expect(sanitizeEditedHtml(master)).toBe(master);
  });

  it.each([
    ['<p onclick="x()">a</p><script>alert(1)</script>', '<p>a</p>'],
    ['<a href="javascript:alert(1)">link</a>', 'link'],
    ['<h1>Title</h1>', 'Title'],
    ['<p>a<img src="https://example.test/t.png" alt="a"></p>', '<p>a</p>'],
    ['<img src="x" onerror="alert(1)">', ''],
    ['<img src="data:text/html;base64,AAAA">', ''],
    [
      '<table class="wide-matrix evil"><tbody><tr><td>a</td></tr></tbody></table>',
      '<table><tbody><tr><td>a</td></tr></tbody></table>',
    ],
    ['<p style="background:url(https://example.test/)">a</p>', '<p>a</p>'],
    ['<col style="width: 20%; background: url(x)">', ''],
    ['<tr class="odd evil"><td>a</td></tr>', 'a'],
    [
      '<table><tbody><tr class="evil"><td class="odd">a</td></tr></tbody></table>',
      '<table><tbody><tr><td>a</td></tr></tbody></table>',
    ],
    ['<span class="sig-img" data-x="1" id="y">a</span>', '<span>a</span>'],
    ['<iframe src="x"></iframe><style>p{}</style><form><input></form>', ''],
  ])('%s', (dirty, clean) => {
    expect(sanitizeEditedHtml(dirty)).toBe(clean);
  });

  it('treats a value that is not text as empty', () => {
    expect(sanitizeEditedHtml(undefined)).toBe('');
    expect(sanitizeEditedHtml({ html: '<p>a</p>' })).toBe('');
  });
});

describe('hasVisibleContent', () => {
  it.each([
    ['', false],
    ['<br>', false],
    ['<p><br></p>', false],
    ['<div>&nbsp;</div>', false],
    ['<div><span> \u00a0 </span><br></div>\n<p>\u200b</p>', false],
    ['<!-- a comment -->', false],
    ['<p>.</p>', true],
    ['<p><br></p><p>&nbsp;x</p>', true],
    ['<img src="data:image/png;base64,AAAA">', true],
    ['<table><tbody><tr><td></td></tr></tbody></table>', true],
    ['<hr>', true],
  ])('%j → %s', (html, visible) => {
    expect(hasVisibleContent(html)).toBe(visible);
  });

  // Text right after plain tags is answered without parsing; each of these must still get the parser's answer.
  it.each([
    ['<h2 class="t" data-x="a>b">Policy</h2>', true],
    ['<p>\0</p>', false],
    ['<p>\u200b\u00a0 <br/></p>x', true],
    ['<template>hidden</template>', false],
    ['<p><template>x</template></p>', false],
    ["<p title='a>b'></p>", false],
    ['<p a=b>c</p>', true],
    ['<!-- x -->', false],
    ['</p>x', true],
    ['<p>&nbsp;</p>', false],
    ['< p>', true],
  ])('without parsing where it can: %j → %s', (html, visible) => {
    expect(hasVisibleContent(html)).toBe(visible);
    const template = document.createElement('template');
    template.innerHTML = html;
    const parsed =
      template.content.querySelector('img, table, hr') !== null ||
      (template.content.textContent ?? '').replace(/[\s\u200b-\u200d\u2060]/g, '') !== '';
    expect(parsed).toBe(visible);
  });
});
