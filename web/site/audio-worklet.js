// Plays the game's sound on the audio thread. The page pulls mixed samples
// from the game (qor_audio_read) a little ahead of the clock and posts them
// here as interleaved stereo chunks; an empty queue plays silence.
class QorFeed extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];
    this.offset = 0; // frames of the first chunk already played
    this.port.onmessage = (event) => {
      if (event.data === 'clear') {
        this.chunks = [];
        this.offset = 0;
      } else {
        this.chunks.push(event.data);
      }
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    for (let frame = 0; frame < left.length; ++frame) {
      const chunk = this.chunks[0];
      if (!chunk) {
        left[frame] = 0;
        if (right) right[frame] = 0;
        continue;
      }
      left[frame] = chunk[2 * this.offset];
      if (right) right[frame] = chunk[2 * this.offset + 1];
      if (++this.offset * 2 >= chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    return true;
  }
}

registerProcessor('qor-feed', QorFeed);
