// window.__QUOLVA__.http.fetch(url, init): a fetch through the native HTTP
// client, for addresses in the HTTP scope of the access control.
//
//   init.method          text, "GET" when absent
//   init.headers         anything the Headers constructor takes
//   init.body            text, ArrayBuffer, a typed array, Blob, URLSearchParams or null
//   init.proxy           {all?, http?, https?}, each {url, noProxy?, basicAuth?: {username, password}};
//                        absent: the proxy variables of the environment decide
//   init.connectTimeout  milliseconds allowed for setting up the connection
//   init.maxRedirections redirects to follow (10 when absent; 0 answers the redirect itself)
//   init.signal          an AbortSignal; aborting rejects with Error("Request cancelled")
//
// Nothing is added to the request: no Content-Type that the caller did not
// give. It answers a standard Response whose body streams from the native side
// piece by piece; `url` is the address that answered, after redirects.
// Rejections carry the native side's text, such as
// "url not allowed on the configured scope: <address>".
(() => {
  const { invoke } = window.__QUOLVA__.core;
  const CANCELLED = 'Request cancelled';

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  async function bodyBytes(body) {
    if (body === undefined || body === null) return null;
    return new Uint8Array(await new Response(body).arrayBuffer());
  }

  function cancelled() {
    return new Error(CANCELLED);
  }

  // A native rejection keeps its text; a refused call is already an Error.
  function asError(err) {
    return err instanceof Error ? err : new Error(String(err));
  }

  async function fetch(input, init = {}) {
    const signal = init.signal;
    if (signal && signal.aborted) throw cancelled();
    const request = input instanceof Request ? input : null;
    const url = request ? request.url : String(input);
    const headers = new Headers(init.headers ?? (request ? request.headers : undefined));
    const bytes = await bodyBytes(init.body !== undefined ? init.body : request ? await request.arrayBuffer() : null);
    const args = {
      method: init.method ?? (request ? request.method : 'GET'),
      url,
      headers: [...headers.entries()],
      body: bytes && bytes.length > 0 ? toBase64(bytes) : bytes ? '' : null,
      proxy: init.proxy ?? null,
      connectTimeout: init.connectTimeout ?? null,
      maxRedirections: init.maxRedirections ?? null,
    };
    let rid;
    try {
      rid = await invoke('plugin:http|fetch', args);
    } catch (err) {
      throw asError(err);
    }
    let done = false;
    const cancel = () => {
      if (!done) invoke('plugin:http|fetch_cancel', { rid }).catch(() => {});
    };
    const aborted = new Promise((_, reject) => {
      if (signal) signal.addEventListener('abort', () => { cancel(); reject(cancelled()); }, { once: true });
    });
    aborted.catch(() => {});
    let head;
    try {
      head = await Promise.race([invoke('plugin:http|fetch_send', { rid }), aborted]);
    } catch (err) {
      done = true;
      throw signal && signal.aborted ? cancelled() : asError(err);
    }
    const nullBody = [101, 103, 204, 205, 304].includes(head.status) || args.method.toUpperCase() === 'HEAD';
    const body = nullBody ? null : new ReadableStream({
      async pull(controller) {
        try {
          const piece = await Promise.race([invoke('plugin:http|fetch_read_body', { rid }), aborted]);
          if (piece.done) {
            done = true;
            controller.close();
          } else {
            controller.enqueue(fromBase64(piece.data));
          }
        } catch (err) {
          done = true;
          controller.error(signal && signal.aborted ? cancelled() : asError(err));
        }
      },
      cancel() {
        cancel();
        done = true;
      },
    });
    if (nullBody) {
      cancel();
      done = true;
    }
    const response = new Response(body, {
      status: head.status,
      statusText: head.statusText,
      headers: head.headers,
    });
    Object.defineProperty(response, 'url', { value: head.url });
    return response;
  }

  window.__QUOLVA__.http = { fetch };
})();
