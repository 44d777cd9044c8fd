import { describe, expect, it } from 'vitest';
import { rejectionMessage } from './errorHooks';

describe('promise rejection message', () => {
  it.each([
    [{ reason: new Error('boom') }, 'boom'],
    [{ reason: { message: 'plain object' } }, 'plain object'],
    [{ reason: 'a text' }, 'a text'],
    [{ reason: 42 }, '42'],
  ])('%j reads as %s', (event, message) => {
    expect(rejectionMessage(event)).toBe(message);
  });

  it('falls back to the event itself', () => {
    const event = { reason: undefined, toString: () => '[object PromiseRejectionEvent]' };
    expect(rejectionMessage(event)).toBe('[object PromiseRejectionEvent]');
  });
});
