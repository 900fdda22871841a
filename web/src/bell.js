// The beep: a short tone where the page may play sound, and a flash of the
// screen's frame.
let audio = null;

export function ringBell(frame) {
  frame.classList.remove('bell');
  void frame.offsetWidth; // restarts the animation
  frame.classList.add('bell');
  try {
    audio ??= new AudioContext();
    if (audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.08);
  } catch {
    // no sound on this page: the flash stays
  }
}
