// The about box of the help menu: version, support address, website and the legal basis of the documents.
import { Button, theme } from '../shell/kit';
import { appVersion } from '../shell/product';
import { DialogLayer } from './DialogLayer';
import { makerWebsite, supportAddress } from './maker';

export function AboutBox({ onClose }: { onClose: () => void }) {
  const rows: [string, string][] = [
    ['Version', appVersion],
    ['Support', supportAddress],
    ['Website', makerWebsite],
    ['Compliance', 'OHS Act 85 of 1993 / Construction Reg. 2014'],
  ];
  return (
    <DialogLayer
      title="Pelverin"
      subtitle="Ardensy Edition — OHS Compliance"
      width={400}
      onClose={onClose}
      footer={
        <Button kind="ghost" small onClick={onClose}>
          Close
        </Button>
      }
    >
      <table style={{ width: '100%', borderCollapse: 'collapse' }}>
        <tbody>
          {rows.map(([label, value]) => (
            <tr key={label}>
              <td style={{ padding: '5px 16px 5px 0', fontSize: 13, color: theme.sub, whiteSpace: 'nowrap' }}>
                {label}
              </td>
              <td data-about-value={label} style={{ padding: '5px 0', fontSize: 13, fontWeight: 700 }}>
                {value}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </DialogLayer>
  );
}
