// The speaker's samples, played in the order the program queued them, and silence when none are
// left. The page's audio worklet loads this file as its module; a page without audio worklets
// (one not served from a secure origin) plays the same queue from the page itself.
'use strict';

class SampleChunks {
  constructor() {
    this.chunks = [];
    this.offset = 0;
  }
  push(samples) {
    this.chunks.push(samples);
  }
  clear() {
    this.chunks = [];
    this.offset = 0;
  }
  // Fills `out` with what is queued, the rest with silence.
  fill(out) {
    let i = 0;
    while (i < out.length && this.chunks.length) {
      const chunk = this.chunks[0];
      const n = Math.min(out.length - i, chunk.length - this.offset);
      out.set(chunk.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, i);
  }
}

if (typeof AudioWorkletProcessor === 'function') {
  class PcSpeaker extends AudioWorkletProcessor {
    constructor() {
      super();
      this.queue = new SampleChunks();
      // Samples to queue, or null to throw away what is queued.
      this.port.onmessage = (e) => (e.data ? this.queue.push(e.data) : this.queue.clear());
    }
    process(inputs, outputs) {
      this.queue.fill(outputs[0][0]);
      return true;
    }
  }
  registerProcessor('pc-speaker', PcSpeaker);
}
