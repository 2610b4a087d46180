// Entry point of the page script.
import { init } from './shell/startup.js';
import { bindWindowChrome } from './shell/chrome.js';
import { installMenuCloser } from './widgets/select.js';
import { installMultilangGlobals } from './content/multilang.js';
import { installSpeechGlobals } from './speech/index.js';

// Work that starts as soon as the script loads: the window chrome must work
// while the loading overlay is still up, and the dropdown closer listens
// page-wide from the start.
bindWindowChrome();
installMenuCloser();
installSpeechGlobals({ probeVoices: false }); // after the first paint (shell/startup.js)
installMultilangGlobals();

if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => { init(); });
else init();
