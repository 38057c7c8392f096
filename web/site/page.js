// The page's host of the game, through qor.h as any host uses it: a canvas
// in the phone's shape sized in device pixels, the pointer, keys and the
// host's own buttons as input, a frame and a picture each animation frame
// with the real frame time, the sound through Web Audio, and the HUD drawn
// here from the game's messages.
//
// The launch text comes from the address: ?config=<URL-encoded JSON>, and
// &autopilot=1 lets the autopilot play. For tests and other hosts,
// window.qorMessages holds every message the game sent, as its JSON text, in
// order, window.qorCommand(name, text) delivers a host command and
// window.qorState() gives what qor_get_state says, with the frames run.
'use strict';

(() => {
  const Key = { left: 0, right: 1, back: 2 };
  const Phase = { down: 0, move: 1, up: 2, cancel: 3 };
  const AudioAhead = 0.12; // seconds of sound pulled ahead of the clock
  const StateBytes = 32; // struct qor_state: five ints, then a double at 24

  const params = new URLSearchParams(location.search);
  const launchText = params.get('config'); // null: the request has none
  const autopilot = params.get('autopilot') === '1';

  const $ = (id) => document.getElementById(id);
  const canvas = $('game');
  const messages = [];
  window.qorMessages = messages;

  let module = null;
  let game = 0;
  let statePointer = 0;
  let contextLost = false;
  let lastFrameTime = null;
  let framesRun = 0;
  let paused = false;
  let lastReplayText = null;
  let finished = false;
  let audio = null;
  const pendingReads = [];
  const downPointers = new Set();

  function fail(text) {
    $('failure').textContent = text;
    $('failure').hidden = false;
  }

  // Calls `use` with `text` as NUL-terminated UTF-8 in the game's memory
  // (pointer, length without the NUL); the game copies what it keeps.
  function withText(text, use) {
    const length = module.lengthBytesUTF8(text);
    const pointer = module._malloc(length + 1);
    module.stringToUTF8(text, pointer, length + 1);
    try {
      return use(pointer, length);
    } finally {
      module._free(pointer);
    }
  }

  function command(name, text = '') {
    if (!game) return -1;
    return withText(name, (namePointer) =>
      withText(text, (textPointer, length) =>
        module._qor_command(game, namePointer, textPointer, length)));
  }
  window.qorCommand = command;

  // --- The game's messages, drawn as the HUD -------------------------------

  function showHud(hud) {
    $('hud').hidden = false;
    $('stage-name').textContent = hud.name;
    $('stage-level').textContent = hud.level;
    $('score').textContent = Math.round(hud.score);
    $('banked').textContent = Math.round(hud.banked);
    $('bag').textContent = hud.bag;
    const powerUps = [];
    if (hud.shield > 0) powerUps.push(`Shield ${hud.shield}`);
    if (hud.jumps > 0) powerUps.push(`Jumps ${hud.jumps}`);
    $('power-ups').textContent = powerUps.join(' · ');
    $('sapling').hidden = !hud.sapling;
    const progress = Math.min(Math.max(hud.progress, 0), 1);
    $('progress-fill').style.width = `${(progress * 100).toFixed(1)}%`;
    $('countdown').hidden = !(hud.countdown > 0);
    $('countdown').textContent = Math.ceil(hud.countdown);
  }

  function showReward(reward) {
    const mark = document.createElement('div');
    mark.className = reward.planting ? 'reward planting' : 'reward';
    mark.textContent = `+${Math.round(reward.points)}`;
    mark.style.left = `${(reward.x * 100).toFixed(2)}%`;
    mark.style.top = `${(reward.y * 100).toFixed(2)}%`;
    mark.addEventListener('animationend', () => mark.remove());
    $('rewards').append(mark);
  }

  function showFinish(finish) {
    finished = true;
    $('finish-title').textContent = finish.win ? 'The journey is done!' : 'The run is over';
    $('finish-text').textContent = `Score ${Math.round(finish.score)}, stage ${finish.level} of ${module._qor_page_stage_count()}`;
    if (lastReplayText !== null) {
      $('replay').value = lastReplayText;
      $('replay-box').hidden = false;
    }
    $('finish').hidden = false;
    $('buttons').hidden = true;
  }

  function onMessage(text) {
    messages.push(text);
    const message = JSON.parse(text);
    switch (message.type) {
      case 'hud': showHud(message); break;
      case 'reward': showReward(message); break;
      case 'replay': lastReplayText = text; break;
      case 'finish': showFinish(message); break;
      default: break;
    }
  }

  // --- Surface, frames and picture -----------------------------------------

  function fitSurface() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    module._qor_surface(game, width, height);
  }

  // What qor_get_state says, for tests and other hosts.
  window.qorState = () => {
    if (!game) return null;
    module._qor_get_state(game, statePointer);
    const ints = module.HEAP32.subarray(statePointer >> 2, (statePointer >> 2) + 5);
    return {
      paused: ints[0] !== 0,
      muted: ints[1] !== 0,
      ended: ints[2] !== 0,
      keepScreenOn: ints[3] !== 0,
      frameRate: ints[4],
      seconds: module.HEAPF64[(statePointer + 24) >> 3],
      frames: framesRun, // frames the page has run
    };
  };

  function readState() {
    module._qor_get_state(game, statePointer);
    const nowPaused = module.HEAP32[statePointer >> 2] !== 0;
    if (nowPaused !== paused) {
      paused = nowPaused;
      $('pause-button').textContent = paused ? 'Resume' : 'Pause';
      $('paused-banner').hidden = !paused || finished;
    }
  }

  // Reads canvas pixels right after a picture is drawn, while the drawing
  // buffer still holds it: points are fractions of the width and height
  // from the top-left; each gives [r, g, b, a].
  window.qorReadPixels = (points) => new Promise((resolve) => pendingReads.push({ points, resolve }));

  function answerReads() {
    if (pendingReads.length === 0) return;
    const gl = canvas.getContext('webgl2');
    const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    const pixel = new Uint8Array(4);
    for (const { points, resolve } of pendingReads.splice(0)) {
      resolve(points.map(([fx, fy]) => {
        const x = Math.min(canvas.width - 1, Math.floor(fx * canvas.width));
        const y = Math.min(canvas.height - 1, Math.floor((1 - fy) * canvas.height));
        gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return Array.from(pixel);
      }));
    }
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
  }

  function animationFrame(now) {
    const seconds = lastFrameTime === null ? 0 : Math.max(0, (now - lastFrameTime) / 1000);
    lastFrameTime = now;
    fitSurface();
    module._qor_frame(game, seconds);
    ++framesRun;
    if (!contextLost && module._qor_render(game, 0) === 0) answerReads();
    readState();
    pumpAudio();
    requestAnimationFrame(animationFrame);
  }

  // --- Sound ---------------------------------------------------------------

  async function startAudio() {
    if (audio || !game || !window.AudioContext) return;
    audio = { node: null };
    try {
      const context = new AudioContext({ latencyHint: 'interactive' });
      await context.audioWorklet.addModule('audio-worklet.js');
      const node = new AudioWorkletNode(context, 'qor-feed', { outputChannelCount: [2] });
      node.connect(context.destination);
      module._qor_audio_format(game, Math.round(context.sampleRate), 2);
      const capacity = Math.ceil(context.sampleRate * AudioAhead * 2);
      Object.assign(audio, {
        context, node, capacity, sent: 0, peak: 0, buffer: module._malloc(capacity * 2 * 4),
      });
      await context.resume();
    } catch (error) {
      console.warn(`no sound: ${error}`);
    }
  }

  // How the sound is doing, for tests: the AudioContext's state ("none"
  // before the first gesture) and what was handed to the worklet.
  window.qorAudio = () => ({
    state: audio && audio.context ? audio.context.state : 'none',
    framesSent: audio && audio.sent ? audio.sent : 0,
    peak: audio && audio.peak ? audio.peak : 0, // the loudest sample sent
  });

  function pumpAudio() {
    if (!audio || !audio.node || audio.context.state !== 'running') return;
    const rate = audio.context.sampleRate;
    const played = Math.floor(audio.context.currentTime * rate);
    if (audio.sent < played) audio.sent = played; // ran dry: start again from now
    const frames = Math.min(audio.capacity, Math.ceil(played + AudioAhead * rate) - audio.sent);
    if (frames <= 0) return;
    const read = module._qor_audio_read(game, audio.buffer, frames);
    if (read === 0) return;
    const start = audio.buffer >> 2;
    const chunk = module.HEAPF32.slice(start, start + read * 2);
    for (const sample of chunk) audio.peak = Math.max(audio.peak, Math.abs(sample));
    audio.node.port.postMessage(chunk, [chunk.buffer]);
    audio.sent += read;
  }

  // --- Input ---------------------------------------------------------------

  function pointer(phase, event) {
    const rect = canvas.getBoundingClientRect();
    const x = (event.clientX - rect.left) * (canvas.width / rect.width);
    const y = (event.clientY - rect.top) * (canvas.height / rect.height);
    module._qor_pointer(game, phase, event.pointerId, x, y);
  }

  function listenForInput() {
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      startAudio();
      downPointers.add(event.pointerId);
      canvas.setPointerCapture(event.pointerId);
      pointer(Phase.down, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (downPointers.has(event.pointerId)) pointer(Phase.move, event);
    });
    for (const [type, phase] of [['pointerup', Phase.up], ['pointercancel', Phase.cancel]]) {
      canvas.addEventListener(type, (event) => {
        if (!downPointers.delete(event.pointerId)) return;
        pointer(phase, event);
      });
    }

    const keys = { ArrowLeft: Key.left, ArrowRight: Key.right, Escape: Key.back };
    window.addEventListener('keydown', (event) => {
      startAudio();
      if (event.code === 'Space') {
        event.preventDefault();
        if (!event.repeat) command('Jump');
      } else if (event.key in keys) {
        event.preventDefault();
        if (!event.repeat) module._qor_key(game, keys[event.key], 1);
      }
    });
    window.addEventListener('keyup', (event) => {
      if (event.code === 'Space') event.preventDefault();
      else if (event.key in keys) module._qor_key(game, keys[event.key], 0);
    });

    // The host's buttons take no focus, so that Space never presses them.
    for (const button of [$('jump-button'), $('pause-button')]) {
      button.addEventListener('pointerdown', (event) => event.preventDefault());
    }
    $('jump-button').addEventListener('click', () => { startAudio(); command('Jump'); });
    $('pause-button').addEventListener('click', () => {
      startAudio();
      command('Pause', paused ? '0' : '1');
    });
    $('copy-replay').addEventListener('click', () => {
      navigator.clipboard.writeText($('replay').value).catch(() => $('replay').select());
    });

    document.addEventListener('visibilitychange', () => {
      module._qor_application_pause(game, document.hidden ? 1 : 0);
      lastFrameTime = null; // the time away is no frame's
      if (audio && audio.context) {
        if (document.hidden) audio.context.suspend(); else audio.context.resume();
      }
    });

    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault(); // asks the browser to give the context back
      contextLost = true;
      module._qor_graphics_lost(game);
    });
    canvas.addEventListener('webglcontextrestored', () => {
      contextLost = false;
    });
  }

  // --- Start ---------------------------------------------------------------

  function start(loaded) {
    module = loaded;
    if (!withText('#game', (selector) => module._qor_page_context(selector))) {
      fail('This browser gives the page no WebGL 2, which the game draws with.');
      return;
    }
    game = launchText === null
      ? module._qor_page_start(0, 0)
      : withText(launchText, (pointer, length) => module._qor_page_start(pointer, length));
    if (!game) {
      fail('The game did not start; the console says why.');
      return;
    }
    statePointer = module._malloc(StateBytes);
    fitSurface();
    if (autopilot) module._qor_autopilot(game, 1);
    listenForInput();
    requestAnimationFrame(animationFrame);
  }

  const logs = [console.log, console.warn, console.error];
  createQorModule({
    qorPageMessage: (text) => {
      try {
        onMessage(text);
      } catch (error) {
        console.error(`the page could not take a message: ${error}`);
      }
    },
    qorPageLog: (level, line) => (logs[level] || console.log)(line),
  }).then(start, (error) => fail(`The game could not be loaded: ${error}`));
})();
