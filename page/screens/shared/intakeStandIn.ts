// Used by tests only. A browser decodes images, the test environment does not: tests stand in for the image
// intake with this, which keeps its contract of refusing a file that is not an image with the intake's own
// message, and otherwise gives a data URL naming the file.
import { vi } from 'vitest';

type Intake = typeof import('../../storage/images');

export function intakeStandIn(
  actual: Intake,
  brandResult: (file: File, edge: number) => string = (file) => `data:image/png;base64,${file.name}`,
): Intake {
  const check = (file: Blob, refusal: string) => {
    if (!file.type.startsWith('image/')) throw new Error(refusal);
  };
  return {
    ...actual,
    preparePageImage: vi.fn(async (file: File) => {
      check(file, actual.pageImageRefusal);
      return `data:image/jpeg;base64,${file.name}`;
    }),
    preparePageImageWithPreview: vi.fn(async (file: File) => {
      check(file, actual.pageImageRefusal);
      return { image: `data:image/jpeg;base64,${file.name}`, preview: `data:image/jpeg;base64,preview-${file.name}` };
    }),
    prepareBrandImage: vi.fn(async (file: File, edge: number) => {
      check(file, actual.brandImageRefusal);
      return brandResult(file, edge);
    }),
  } as unknown as Intake;
}
