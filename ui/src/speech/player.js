// The one audio element that high-quality speech plays through.
//
// A clip holds the element from playClip until it has ended, failed or been
// stopped; then the element lets go of its source, and the web view tears
// down the media pipeline it built for the clip (decoder, audio sink, their
// threads and sockets). An element per clip, merely taken out of the
// document, kept its pipeline for the life of the page: three descriptors
// and several hundred KiB of the web process per clip played.
//
//   playClip(url, rate, { onplay, onended, onfailed(why), onstopped })
//   stopClip()      the clip playing now ends with onstopped
//   clipPlaying()   the element while a clip holds it, else null
//
// Exactly one of onended, onfailed and onstopped is called per clip, after
// the element has been released; onplay may come before it.

let el = null;
let clip = null; // the clip holding the element: its handlers

function call(fn, arg) {
  if (typeof fn !== 'function') return;
  try {
    fn(arg);
  } catch (err) {
    console.error('speech callback:', err);
  }
}

function element() {
  if (!el) {
    el = document.createElement('audio');
    el.preload = 'auto';
    el.style.display = 'none';
    // The handlers are the element's for good; they act for whichever clip
    // holds it. Events of a source already let go never reach a clip: load()
    // drops the events still queued for it.
    el.addEventListener('play', () => { if (clip) call(clip.onplay); });
    el.addEventListener('ended', () => settle('onended'));
    el.addEventListener('error', () => settle('onfailed', el.error));
  }
  if (!el.isConnected && document.body) document.body.appendChild(el);
  return el;
}

// The element stops and forgets its source: an element without a source has
// no media pipeline.
function release() {
  if (!el) return;
  try {
    el.pause();
  } catch { /* nothing is playing */ }
  if (el.hasAttribute('src')) {
    el.removeAttribute('src');
    try {
      el.load();
    } catch (err) {
      console.error('audio release:', err);
    }
  }
}

function settle(outcome, why) {
  const done = clip;
  if (!done) return;
  clip = null;
  release();
  call(done[outcome], why);
}

// Plays `url` at `rate` (a refused rate leaves the normal speed). A clip that
// holds the element is stopped first.
export function playClip(url, rate, handlers) {
  stopClip();
  const mine = { ...handlers };
  let audio;
  try {
    audio = element();
    clip = mine;
    audio.src = url;
    try {
      // Loading a source resets the rate to the default one: both are set.
      audio.defaultPlaybackRate = rate;
      audio.playbackRate = rate;
    } catch { /* a refused rate leaves the normal speed */ }
    const started = audio.play();
    if (started && typeof started.catch === 'function') {
      started.catch((err) => { if (clip === mine) settle('onfailed', err); });
    }
  } catch (err) {
    if (clip === mine) settle('onfailed', err);
    else call(mine.onfailed, err);
  }
}

export function stopClip() {
  settle('onstopped');
}

export function clipPlaying() {
  return clip ? el : null;
}
