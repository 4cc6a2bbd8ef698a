import { describe, expect, it, vi } from 'vitest';
import { deleteImages } from './pageLists';

describe('deleteImages', () => {
  it('deletes every id even when one delete fails', async () => {
    const deleted: string[] = [];
    const onFileDel = vi.fn(async (id: string) => {
      deleted.push(id);
      if (id === 'f1') throw new Error('busy');
    });
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    await deleteImages(['f1', 'f2'], onFileDel);
    quiet.mockRestore();
    expect(deleted).toEqual(['f1', 'f2']);
  });
});
