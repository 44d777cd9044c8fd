// One icon of the Material set by its name, built by the front end's build
// (see materialIconModules in vite.config.ts).
declare module 'md-icon:*' {
  import type { IconType } from 'react-icons';
  const icon: IconType;
  export default icon;
}
