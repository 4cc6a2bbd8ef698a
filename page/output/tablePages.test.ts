import { describe, expect, it } from 'vitest';
import { pieceStarts } from './tablePages';

describe('pieceStarts', () => {
  // heights, head, room where the table begins, room on a later page → the rows that begin the pieces
  it.each([
    ['a table that fits where it begins stays whole', [10, 10, 10], 5, 40, 100, [0]],
    ['a row that would reach the foot begins the next piece', [10, 10, 10], 5, 30, 100, [0, 2]],
    ['each later page holds what fits under its own head', [30, 30, 30, 30, 30], 10, 50, 75, [0, 1, 3]],
    ['a row taller than a page stands alone in its piece', [10, 200, 10], 5, 100, 100, [0, 1, 2]],
    ['the first row stays in the first piece even where it does not fit', [50, 10], 5, 20, 100, [0, 1]],
    ['a table without rows is one piece', [], 5, 20, 100, [0]],
  ])('%s', (_, heights, head, first, page, starts) => {
    expect(pieceStarts(heights, head, first, page)).toEqual(starts);
  });
});
