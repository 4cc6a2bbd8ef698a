// Runs before every unit test file. jsdom has the <dialog> element but not its showModal() and close(); these
// stand in for them as far as the page relies on them: opening marks the dialog open (and refuses one that is
// not in the document, as the browsers do), and closing it gives the focus back to the element that had it when
// it opened, as the browsers do for a modal dialog. What jsdom cannot show (the dialog drawn over the page, the
// page behind it inert) the browser tests check.
if (typeof HTMLDialogElement !== 'undefined' && !('showModal' in HTMLDialogElement.prototype)) {
  const openedFrom = new WeakMap<HTMLDialogElement, Element | null>();
  Object.assign(HTMLDialogElement.prototype, {
    showModal(this: HTMLDialogElement) {
      if (!this.isConnected) throw new DOMException('The dialog is not in a document.', 'InvalidStateError');
      if (this.open) return;
      openedFrom.set(this, document.activeElement);
      this.open = true;
    },
    close(this: HTMLDialogElement) {
      if (!this.open) return;
      this.open = false;
      const previous = openedFrom.get(this);
      openedFrom.delete(this);
      if (previous instanceof HTMLElement) previous.focus();
    },
  });
}
