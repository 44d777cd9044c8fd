// The writing pill's three animations, added to the document head once.

export const KEYFRAMES_ID = '__writing_indicator_kf__';

const keyframes = `
@keyframes wi-dot-pulse {
  0%, 80%, 100% { opacity: 0.35; transform: scale(0.82); }
  40% { opacity: 1; transform: scale(1.04); }
}
@keyframes wi-pen-wobble {
  0%, 100% { transform: translateY(0) rotate(-3deg); }
  50% { transform: translateY(-0.8px) rotate(4deg); }
}
@keyframes wi-check-pop {
  0% { opacity: 0; transform: scale(0.4) rotate(-12deg); }
  60% { opacity: 1; transform: scale(1.08) rotate(2deg); }
  100% { opacity: 1; transform: scale(1) rotate(0deg); }
}`;

export function installIndicatorKeyframes(doc: Document) {
  if (doc.getElementById(KEYFRAMES_ID)) return;
  const style = doc.createElement('style');
  style.id = KEYFRAMES_ID;
  style.textContent = keyframes;
  doc.head.appendChild(style);
}
