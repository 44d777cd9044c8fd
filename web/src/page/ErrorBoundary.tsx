// The frame's error boundary: a rendering failure below it shows the
// fallback, whose "Try again" renders the children anew. Its texts are fixed
// English, not interface texts.

import { Component, type ErrorInfo, type ReactNode } from 'react';

export function ErrorFallback({ error, reset }: { error: Error; reset: () => void }) {
  return (
    <div role="alert" style={{ padding: 16 }}>
      <p style={{ color: 'red' }}>Something went wrong:</p>
      <pre style={{ background: '#fdecea', padding: 8, whiteSpace: 'pre-wrap' }}>{error.message}</pre>
      <button type="button" onClick={reset}>
        Try again
      </button>
    </div>
  );
}

export class ErrorBoundary extends Component<{ children: ReactNode }, { error: Error | null }> {
  state = { error: null as Error | null };

  static getDerivedStateFromError(error: unknown) {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(error, info.componentStack);
  }

  render() {
    if (this.state.error) return <ErrorFallback error={this.state.error} reset={() => this.setState({ error: null })} />;
    return this.props.children;
  }
}
