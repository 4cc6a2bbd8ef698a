// The interface kit: the page's colours and fonts and the few widgets every screen draws with.
export { theme, kindBadges, kindBadgeOf, type Theme, type StatusBadge } from './theme';
export { Button, type ButtonKind, type ButtonProps } from './Button';
export { TextInput, type TextInputProps } from './TextInput';
export { WrappingTextInput, type WrappingTextInputProps } from './WrappingTextInput';
export { Caption, Field, FieldLabel, InfoTip, textOf, useFieldNames } from './labels';
export { Badge, KindBadge, RevBadge } from './badges';
export { DateField, refusedDateText, type DateFieldProps } from './DateField';
export { TextArea, type TextAreaProps } from './TextArea';
export { Select, type SelectProps } from './Select';
export { Tabs, type TabsProps } from './Tabs';
export { Panel, Notice, panelFrame, noticeStyles, type NoticeTone } from './panels';
