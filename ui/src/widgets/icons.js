// Icon table: outline drawings on a 24 × 24 box in currentColor, so an icon
// takes the colour of the text around it. Round caps and joins, stroke 2;
// the star, play, pause and skip shapes are filled, the tick is heavier.

const OPEN = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"';
const outline = (body, width = 2) =>
  `${OPEN} fill="none" stroke="currentColor" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round">${body}</svg>`;
const filled = (body) => `${OPEN} fill="currentColor" stroke="none">${body}</svg>`;

const r1 = (n) => Math.round(n * 100) / 100;

// Five-pointed star around (cx, cy): outer radius R, inner radius r.
function starPath(cx, cy, R, r) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const rad = i % 2 === 0 ? R : r;
    const a = -Math.PI / 2 + (i * Math.PI) / 5;
    pts.push(`${r1(cx + rad * Math.cos(a))} ${r1(cy + rad * Math.sin(a))}`);
  }
  return `M${pts.join('L')}z`;
}

// Four-pointed sparkle with concave sides.
function sparklePath(cx, cy, r) {
  return `M${cx} ${cy - r}Q${cx} ${cy} ${cx + r} ${cy}Q${cx} ${cy} ${cx} ${cy + r}Q${cx} ${cy} ${cx - r} ${cy}Q${cx} ${cy} ${cx} ${cy - r}z`;
}

function sunRays(cx, cy, from, to) {
  let d = '';
  for (let i = 0; i < 8; i++) {
    const a = (i * Math.PI) / 4;
    const c = Math.cos(a), s = Math.sin(a);
    d += `M${r1(cx + from * c)} ${r1(cy + from * s)}L${r1(cx + to * c)} ${r1(cy + to * s)}`;
  }
  return `<path d="${d}"/>`;
}

const STAR = starPath(12, 12.6, 10, 4.3);

const starOutline = outline(`<path d="${STAR}"/>`);
const palette = outline(
  '<path d="M12 3a9 9 0 1 0 0 18c1.1 0 1.8-.8 1.8-1.8 0-.5-.2-.9-.5-1.2-.3-.3-.5-.7-.5-1.2 0-1 .8-1.8 1.8-1.8H17a4 4 0 0 0 4-4C21 6.6 17 3 12 3z"/>' +
  '<circle cx="7.5" cy="11.5" r="1.2"/><circle cx="9.5" cy="7.2" r="1.2"/><circle cx="14.5" cy="7" r="1.2"/>');
const stickFigure = outline(
  '<circle cx="12" cy="4.5" r="2"/><path d="M12 7v7.5"/><path d="M6 10h12"/><path d="M12 14.5l-4 6.5"/><path d="M12 14.5l4 6.5"/>');
const twoNotes = outline(
  '<path d="M9 18V5.5l11-2V16"/><circle cx="6.5" cy="18" r="2.5"/><circle cx="17.5" cy="16" r="2.5"/>');

export const ICO = {
  // General
  book: outline('<path d="M5 5a2 2 0 0 1 2-2h12v15H7a2 2 0 0 0-2 2z"/><path d="M5 20a2 2 0 0 0 2 2h12v-4"/><path d="M9 7.5h6"/>'),
  star: filled(`<path d="${STAR}"/>`),
  starOutline,
  play: filled('<path d="M7 4.6v14.8a1 1 0 0 0 1.5.86l12-7.4a1 1 0 0 0 0-1.72l-12-7.4A1 1 0 0 0 7 4.6z"/>'),
  pause: filled('<rect x="6" y="4" width="4" height="16" rx="1"/><rect x="14" y="4" width="4" height="16" rx="1"/>'),
  sound: outline('<path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4z"/><path d="M15.5 9a4 4 0 0 1 0 6"/><path d="M18.5 6.5a7.5 7.5 0 0 1 0 11"/>'),
  pencil: outline('<path d="M16.5 3.5a2.1 2.1 0 0 1 3 3L8 18l-4 1 1-4z"/><path d="M14.5 5.5l3 3"/>'),
  eye: outline('<path d="M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>'),
  bulb: outline('<path d="M9 18h6"/><path d="M10 21.5h4"/><path d="M12 2.5a6.5 6.5 0 0 0-4 11.6c.6.5 1 1.2 1 2v.9h6v-.9c0-.8.4-1.5 1-2a6.5 6.5 0 0 0-4-11.6z"/>'),
  refresh: outline('<path d="M20 11a8 8 0 0 0-14.3-4.9L4 8"/><path d="M4 3.5V8h4.5"/><path d="M4 13a8 8 0 0 0 14.3 4.9L20 16"/><path d="M20 20.5V16h-4.5"/>'),
  map: outline('<path d="M3 6.5l6-2.5 6 2.5 6-2.5v13.5l-6 2.5-6-2.5-6 2.5z"/><path d="M9 4v13.5"/><path d="M15 6.5V20"/>'),
  calendar: outline('<rect x="3.5" y="5" width="17" height="15.5" rx="2"/><path d="M3.5 10h17"/><path d="M8 3v4"/><path d="M16 3v4"/>'),
  check: outline('<path d="M4.5 12.5l5 5 10-11"/>', 3),
  skipBack: filled('<path d="M18 5.3v13.4a.8.8 0 0 1-1.26.65l-9.3-6.7a.8.8 0 0 1 0-1.3l9.3-6.7A.8.8 0 0 1 18 5.3z"/><rect x="5" y="5" width="2.6" height="14" rx="1"/>'),
  skipFwd: filled('<path d="M6 5.3v13.4a.8.8 0 0 0 1.26.65l9.3-6.7a.8.8 0 0 0 0-1.3l-9.3-6.7A.8.8 0 0 0 6 5.3z"/><rect x="16.4" y="5" width="2.6" height="14" rx="1"/>'),
  sparkles: outline(`<path d="${sparklePath(9.5, 13.5, 7)}"/><path d="${sparklePath(18.5, 5.5, 3)}"/><path d="${sparklePath(18.5, 18.5, 2.5)}"/>`),
  pen: outline('<path d="M8 3h8v4l3 4-7 10-7-10 3-4z"/><path d="M8 7h8"/><path d="M12 21v-7"/><circle cx="12" cy="12.5" r="1.5"/>'),
  sponge: outline('<rect x="3" y="6" width="18" height="12" rx="3"/><circle cx="7.5" cy="10" r=".6"/><circle cx="12" cy="9.5" r=".6"/><circle cx="16.5" cy="10.5" r=".6"/><circle cx="9.5" cy="14.5" r=".6"/><circle cx="14.5" cy="14" r=".6"/>'),
  repeat: outline('<path d="M17 2.5l3.5 3.5L17 9.5"/><path d="M3.5 11.5V10a4 4 0 0 1 4-4h13"/><path d="M7 21.5L3.5 18 7 14.5"/><path d="M20.5 12.5V14a4 4 0 0 1-4 4h-13"/>'),
  openBook: outline('<path d="M2.5 5h6a3.5 3.5 0 0 1 3.5 3.5V20a2.5 2.5 0 0 0-2.5-2.5h-7z"/><path d="M21.5 5h-6A3.5 3.5 0 0 0 12 8.5V20a2.5 2.5 0 0 1 2.5-2.5h7z"/>'),
  party: outline('<path d="M4 20.5l4.5-12 7.5 7.5z"/><path d="M7 13l4 4"/><path d="M13.5 4.5c0 1.5-1 2.5-1 2.5"/><path d="M19.5 10.5c-1.5 0-2.5 1-2.5 1"/><path d="M16 3v.01"/><path d="M21 8v.01"/><path d="M17.5 6.5L20 4"/>'),
  download: outline('<path d="M12 3.5v11"/><path d="M7.5 10l4.5 4.5 4.5-4.5"/><path d="M3.5 15.5v3a2 2 0 0 0 2 2h13a2 2 0 0 0 2-2v-3"/>'),
  quiz: outline('<rect x="3.5" y="3.5" width="17" height="17" rx="3"/><path d="M8 12.5l3 3 5.5-6.5"/>'),

  // Vocabulary categories
  numbers: outline('<path d="M9.5 3.5l-2 17"/><path d="M16.5 3.5l-2 17"/><path d="M4.5 9h16"/><path d="M3.5 15h16"/>'),
  animals: outline('<circle cx="5.5" cy="10.5" r="2"/><circle cx="9.5" cy="5.5" r="2"/><circle cx="14.5" cy="5.5" r="2"/><circle cx="18.5" cy="10.5" r="2"/><path d="M12 11.5c-2.5 0-5 3.2-5 5.8 0 1.9 1.4 3.2 3 3.2.8 0 1.3-.4 2-.4s1.2.4 2 .4c1.6 0 3-1.3 3-3.2 0-2.6-2.5-5.8-5-5.8z"/>'),
  food: outline('<path d="M12 7.5c-1.5-1-3-1.3-4.5-1C5 7 3.5 9.5 3.5 12.5c0 4.5 3 8.5 5.5 8.5 1.2 0 1.8-.6 3-.6s1.8.6 3 .6c2.5 0 5.5-4 5.5-8.5 0-3-1.5-5.5-4-6-1.5-.3-3 0-4.5 1z"/><path d="M12 7.5V4"/><path d="M12 5.5c1-1.6 2.5-2.4 4.5-2.4"/>'),
  colors: palette,
  family: outline('<circle cx="8.5" cy="7.5" r="3.5"/><path d="M2.5 20.5v-1a5 5 0 0 1 5-5h2a5 5 0 0 1 5 5v1"/><circle cx="17" cy="8.5" r="2.8"/><path d="M16.5 14.5h1a4 4 0 0 1 4 4v2"/>'),
  greetings: outline('<path d="M7 13V6.5a1.5 1.5 0 0 1 3 0V11"/><path d="M10 10.5V4.5a1.5 1.5 0 0 1 3 0v6"/><path d="M13 10.5V5.5a1.5 1.5 0 0 1 3 0V12"/><path d="M16 9.5a1.5 1.5 0 0 1 3 0V15a6.5 6.5 0 0 1-6.5 6.5H12a6 6 0 0 1-5-2.7L4.6 15.2a1.5 1.5 0 0 1 2.4-1.8"/>'),
  time: outline('<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3 2"/>'),
  objects: outline('<path d="M3.5 7.5L12 3l8.5 4.5v9L12 21l-8.5-4.5z"/><path d="M3.5 7.5L12 12l8.5-4.5"/><path d="M12 12v9"/>'),
  body: stickFigure,
  weather: outline('<path d="M8 2.5V4"/><path d="M3.4 4.9l1.1 1.1"/><path d="M2 9.5h1.5"/><path d="M12.6 4.9L11.5 6"/><path d="M5 11.6a3.5 3.5 0 1 1 6.6-3"/><path d="M17 20.5H9a4 4 0 1 1 .9-7.9 5 5 0 0 1 9.6.9 3.5 3.5 0 0 1-2.5 7z"/>'),
  verbs: outline('<circle cx="14.5" cy="4" r="2"/><path d="M5.5 11.5l3-3.2 4.5-.6 2.8 3.6 3.2 1"/><path d="M13 7.7l-2.2 6.1 4 3v4.7"/><path d="M10.8 13.8l-2.6 3.7-4.2.5"/>'),
  adjectives: starOutline,
  school: outline('<path d="M2 9.5l10-5 10 5-10 5z"/><path d="M6 11.5v5c0 1.5 2.7 3 6 3s6-1.5 6-3v-5"/><path d="M22 9.5v6"/>'),
  nature: outline('<path d="M12 21.5v-5"/><path d="M12 2.5l-6 8h3l-4 6h14l-4-6h3z"/>'),
  transport: outline('<path d="M5 17H3.5v-4.7l2-5.3a2 2 0 0 1 1.9-1.5h9.2a2 2 0 0 1 1.9 1.5l2 5.3V17H19"/><path d="M9 17h6"/><circle cx="7" cy="17" r="2"/><circle cx="17" cy="17" r="2"/><path d="M3.5 12.3h17"/>'),
  clothing: outline('<path d="M8.5 3.5L3 6.5l2 5 2.5-1v10h9v-10l2.5 1 2-5-5.5-3c-.5 1.5-2 2.5-3.5 2.5S9 5 8.5 3.5z"/>'),
  daily: outline('<circle cx="12" cy="12" r="4"/>' + sunRays(12, 12, 6.5, 9)),
  questions: outline('<circle cx="12" cy="12" r="9"/><path d="M9.3 9a2.8 2.8 0 0 1 5.4 1c0 1.9-2.7 2.6-2.7 4"/><path d="M12 17.2v.01"/>'),
  adverbs: outline('<path d="M3 17.5a9 9 0 0 1 18 0"/><path d="M12 17.5l4.5-5"/><circle cx="12" cy="17.5" r="1.2"/><path d="M6 11.8l1 .9"/><path d="M12 8.5v1.4"/><path d="M18 11.8l-1 .9"/>'),
  shopping: outline('<path d="M2.5 3.5H5l2.4 11.2a1.5 1.5 0 0 0 1.5 1.3h8.7a1.5 1.5 0 0 0 1.5-1.2L21 8H6.1"/><circle cx="9.5" cy="20" r="1.5"/><circle cx="17" cy="20" r="1.5"/>'),
  restaurant: outline('<path d="M5 3v6a2.5 2.5 0 0 0 5 0V3"/><path d="M7.5 3v18"/><path d="M18.5 15V3a4 4 0 0 0-4 4v6a2 2 0 0 0 2 2h2v6"/>'),
  house: outline('<path d="M3.5 10.5L12 3.5l8.5 7"/><path d="M5.5 9v11.5h13V9"/><path d="M10 20.5v-6h4v6"/>'),
  jobs: outline('<rect x="3" y="7" width="18" height="13" rx="2"/><path d="M8.5 7V5a1.5 1.5 0 0 1 1.5-1.5h4A1.5 1.5 0 0 1 15.5 5v2"/><path d="M3 12.5h18"/>'),
  art: palette,
  bodyparts: stickFigure,
  directions: outline('<circle cx="12" cy="12" r="9"/><path d="M15.8 8.2l-2 5.6-5.6 2 2-5.6z"/>'),
  emotions: outline('<circle cx="12" cy="12" r="9"/><path d="M8.5 14a4.5 4.5 0 0 0 7 0"/><path d="M9 9.5v.01"/><path d="M15 9.5v.01"/>'),
  health: outline('<path d="M12 20.5S3 15 3 9a4.5 4.5 0 0 1 9-1.2A4.5 4.5 0 0 1 21 9c0 6-9 11.5-9 11.5z"/>'),
  hobbies: starOutline,
  money: outline('<path d="M12 2.5v19"/><path d="M16.5 6.5H10a3 3 0 0 0 0 6h4a3 3 0 0 1 0 6H7"/>'),
  music: twoNotes,
  sports: outline('<circle cx="12" cy="12" r="9"/><path d="M12 3a13 13 0 0 1 0 18"/><path d="M12 3a13 13 0 0 0 0 18"/><path d="M3 12h18"/>'),
  tech: outline('<rect x="2.5" y="3.5" width="19" height="13" rx="2"/><path d="M8 20.5h8"/><path d="M12 16.5v4"/>'),
  tools: outline('<path d="M15 3.5a5 5 0 0 0-4.6 6.9L3.8 17a2 2 0 0 0 2.8 2.8l6.6-6.6a5 5 0 0 0 6.9-4.6l-3 3-2.8-.6-.6-2.8 3-3A5 5 0 0 0 15 3.5z"/>'),
  travel: outline('<path d="M21 15.5v-2l-8-5V3.5a1.5 1.5 0 0 0-3 0v5l-8 5v2l8-2.5V19l-2.5 2h8L13 19v-6z"/>'),

  // Audio modes
  musicNote: twoNotes,
  lightning: outline('<path d="M13 2.5L4.5 13.5H12l-1 8 8.5-11H12z"/>'),
};

// The icon's markup with its width and height (18 when size is absent or 0);
// the empty string for an unknown name.
export function svgIcon(name, size) {
  if (!Object.prototype.hasOwnProperty.call(ICO, name)) return '';
  const s = Number(size) || 18;
  return ICO[name].replace('<svg ', `<svg width="${s}" height="${s}" `);
}
