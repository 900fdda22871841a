// Finished print jobs of the printer echo, offered as text files to save.
// Nothing is printed or downloaded by itself.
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
    const item = document.createElement('li');
    item.append(link);
    this.list.append(item);
    this.list.hidden = false;
  }
}
