// The speaker drawn while speech plays: the speaker with three sound waves
// that light up in turn, so a playing control is told apart from an idle one.

import './speakerIcon.css';

const waves = ['M15 9.5a3.5 3.5 0 0 1 0 5', 'M17 7a7 7 0 0 1 0 10', 'M19 4.5a10.5 10.5 0 0 1 0 15'];

export function SpeakingIcon() {
  return (
    <svg viewBox="0 0 24 24" width="1em" height="1em" data-speaker-waves="" aria-hidden="true">
      <path d="M3 9v6h4l5 5V4L7 9H3z" fill="currentColor" />
      {waves.map((d, i) => (
        <path key={d} className="quolva-speaker-wave" style={{ animationDelay: `${(i * 1.3) / 3}s` }} d={d} />
      ))}
    </svg>
  );
}
