// @vitest-environment jsdom
// The masters' references to other documents: each names a document the register holds under that code, and
// each reference to a section of the generated method statement names the section that holds what it speaks of.
import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { masterTemplates } from './masterTemplates';
import { registerCatalogue } from '../catalogue/register';
import { MethodStatementDocument } from '../output/riskDocuments';
import { fixtureState } from '../output/testing/fixture';
import { todayIso } from '../records/dates';

function methodStatementSections(): Map<number, string> {
  const state = fixtureState(todayIso);
  const doc = { ...registerCatalogue.find((e) => e.code === 'C04')!, docNo: 'KTS-SF-C04' };
  const { container } = render(
    <MethodStatementDocument
      doc={doc}
      project={state.projects[0]}
      company={state.company}
      files={{}}
      sigSrc=""
      logoSrc=""
    />,
  );
  const sections = new Map<number, string>();
  for (const div of container.querySelectorAll('div')) {
    const match = /^(\d+)\. (.+)$/.exec(div.textContent ?? '');
    if (match && div.children.length === 0) sections.set(Number(match[1]), match[2]);
  }
  return sections;
}

// What the text around a reference speaks of, and the section that holds it.
const topics: Array<[words: RegExp, section: string]> = [
  [/PPE|protective/i, 'Personal protective equipment'],
  [/panel access|electrical panels|approach boundaries|Corresponding method statement/i, 'Sequence of work'],
];

describe('references in the masters', () => {
  it('print a document number only for codes the register holds; others are cited bare', () => {
    const codes = new Set(registerCatalogue.map((e) => e.code));
    for (const [code, text] of Object.entries(masterTemplates)) {
      for (const [, cited] of text.matchAll(/\{\{DOC_PREFIX\}\}-([A-D]\d\d)/g)) {
        expect(codes.has(cited), `${code} prints a number for ${cited}`).toBe(true);
      }
    }
    expect(masterTemplates.C01).toMatch(/read with C09\b/);
  });

  it('point each section of the method statement at the section that holds what they name', () => {
    const sections = methodStatementSections();
    expect([...sections.values()]).toContain('Sequence of work');
    let seen = 0;
    for (const [code, text] of Object.entries(masterTemplates)) {
      const plain = text.replace(/<[^>]+>/g, ' ');
      const references = /C04 §(\d+)|§(\d+) of \{\{DOC_PREFIX\}\}-C04/g;
      for (const match of plain.matchAll(references)) {
        seen++;
        const number = Number(match[1] ?? match[2]);
        const around = plain.slice(Math.max(0, match.index - 220), match.index + 40);
        const topic = topics.find(([words]) => words.test(around));
        expect(topic, `${code}: nothing known of what "${around}" refers to`).toBeDefined();
        expect(sections.get(number), `${code}: §${number} of the method statement`).toBe(topic![1]);
      }
    }
    expect(seen).toBeGreaterThanOrEqual(5);
  });
});
