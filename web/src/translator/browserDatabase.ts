// The browser database, loaded on first use so that its library stays out
// of the first page's bundle.

export const loadDatabase = () => import('../db');
