// The WebAssembly core, compiled once: the page compiles it as it streams in, off the page's
// thread, and hands the compiled module to the render worker; each instantiates that one
// module instead of fetching and compiling its own.

// The compiled core, or a rejection saying why not.
export async function compileCore() {
  const url = new URL('terrella_core.wasm', import.meta.url);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`HTTP ${response.status} for ${url.pathname.split('/').pop()}`);
  // Streaming needs the server's application/wasm; any other type compiles from the bytes.
  if ((response.headers.get('Content-Type') || '').startsWith('application/wasm')) return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The core (`createTerrella`, the module's factory) on the compiled `module`.
export function instantiateCore(createTerrella, module) {
  return createTerrella({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
  });
}
