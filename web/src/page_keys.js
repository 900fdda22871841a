// The keys the page keeps from the program because browser users expect
// them there: copy and paste as in other browser terminals, and a way out of
// the screen for the keyboard (Tab itself stays the line editor's).
//   copy:  Ctrl+C, Cmd+C, Ctrl+Shift+C, Ctrl+Insert while text is selected
//          (with nothing selected Ctrl+C stays the program's break);
//   paste: Ctrl+V, Cmd+V, Ctrl+Shift+V, Shift+Insert (the browser's own
//          paste, which the terminal sends as one bracketed paste);
//   leave: F2 to the first control after the screen; Shift+Tab, which the
//          program ignores, moves the focus back as anywhere in a page.

export const leaveKey = 'F2';

// What the page does with a key event: 'copy', 'paste', 'leave', 'leave-back' or null.
export function pageKeyAction(event, hasSelection) {
  const command = (event.ctrlKey || event.metaKey) && !event.altKey;
  const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
  const plainShift = event.shiftKey && !event.ctrlKey && !event.metaKey && !event.altKey;
  if (hasSelection && ((command && letter === 'c') || (event.ctrlKey && event.key === 'Insert'))) return 'copy';
  if ((command && letter === 'v') || (plainShift && event.key === 'Insert')) return 'paste';
  if (event.key === leaveKey && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) return 'leave';
  if (plainShift && event.key === 'Tab') return 'leave-back';
  return null;
}

// Puts the text on the clipboard from within the key event: the copy command
// works on plain HTTP too, where navigator.clipboard is missing.
export function copyText(text) {
  const onCopy = (event) => {
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  };
  document.addEventListener('copy', onCopy, true);
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } finally {
    document.removeEventListener('copy', onCopy, true);
  }
  if (!copied) navigator.clipboard?.writeText(text).catch(() => {});
}
