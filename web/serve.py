"""A tiny static server for the built site: python3 web/serve.py SITE_DIR PORT.

Listens on every interface so that a phone on the same network can open the game; sends the
WebAssembly type browsers insist on and asks them not to cache, so a rebuild shows at once."""
import functools
import http.server
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        # Cross-origin isolation gives the page a fine clock (5 µs instead of 100 µs): the
        # benchmark page's frame times need it.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("", port), functools.partial(Handler, directory=site))
    host = socket.gethostname()
    print(f"web: serving {site} at http://localhost:{server.server_port}/ (on the network: http://{host}:{server.server_port}/); Ctrl-C stops",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
