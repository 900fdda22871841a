// Finished print jobs of the printer echo, each offered as a text file to
// save and as a "Print" that opens the browser's print dialog for it.
// Nothing is printed or downloaded by itself.

const decoder = new TextDecoder();

// The job alone in a frame of its own, printed from there as plain
// monospaced text; the frame goes once the dialog is done with it.
function printText(text) {
  const frame = document.createElement('iframe');
  frame.className = 'print-frame';
  frame.title = 'Print job';
  frame.tabIndex = -1;
  frame.setAttribute('aria-hidden', 'true');
  frame.srcdoc = '<!doctype html><meta charset="utf-8"><title>dipcalc print job</title>'
    + '<style>body { margin: 0; } pre { font: 10pt "DejaVu Sans Mono", monospace; margin: 0; }</style><pre></pre>';
  frame.addEventListener('load', () => {
    const view = frame.contentWindow;
    frame.contentDocument.querySelector('pre').textContent = text;
    view.addEventListener('afterprint', () => frame.remove(), { once: true });
    view.print();
  }, { once: true });
  document.body.append(frame);
}

export class PrintJobs {
  constructor(list) {
    this.list = list;
    this.count = 0;
  }

  offer(bytes) {
    this.count += 1;
    const blob = new Blob([bytes], { type: 'text/plain;charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `dipcalc-print-${this.count}.txt`;
    link.textContent = `Save print job ${this.count} (${bytes.length} bytes)`;
    const print = document.createElement('button');
    print.type = 'button';
    print.textContent = 'Print';
    print.setAttribute('aria-label', `Print job ${this.count}`);
    const text = decoder.decode(bytes).replace(/\r\n/g, '\n');
    print.addEventListener('click', () => printText(text));
    const item = document.createElement('li');
    item.append(link, ' ', print);
    this.list.append(item);
    this.list.hidden = false;
  }
}
