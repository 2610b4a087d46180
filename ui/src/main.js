// Entry point of the page script.
import { init } from './app/startup.js';
import { bindWindowChrome } from './app/chrome.js';
import { installMenuCloser } from './widgets/select.js';
import { installMultilangGlobals } from './content/multilang.js';
import { installSpeechGlobals } from './speech/index.js';

// Work that starts as soon as the script loads: the window chrome must work
// while the loading overlay is still up, and the dropdown closer listens
// page-wide from the start.
bindWindowChrome();
installMenuCloser();
installSpeechGlobals({ probeVoices: false }); // after the first paint (app/startup.js)
installMultilangGlobals();

// Start-up begins at once: the document's markup is all above this script,
// and init waits for the parser (the course blocks below the script) only
// where it needs them.
init();
