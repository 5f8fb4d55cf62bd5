#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for bench/run-web, as any static server would (a .wasm as
application/wasm), and takes the pages' traces: each POST to a path ending in /trace is appended
to TRACE_DIR/<the path's first folder>.trace, every line prefixed with the time the page wrote
it (X-Tank-Times: one time a line, in seconds on the page's clock) or, from a page that does not
say, with the monotonic time at which its request arrived.

    serve.py --port-file FILE --trace-dir DIR ROOT
"""
import argparse
import functools
import http.server
import os
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    # A response goes out as its headers and then its body: on a connection kept open, the body of
    # a small file would wait for the browser's delayed acknowledgement of the headers (40 ms on
    # Linux), a wait that a page from a real server never has.
    disable_nagle_algorithm = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def do_POST(self):
        arrived = time.monotonic()
        length = int(self.headers.get('Content-Length', 0))
        body = self.rfile.read(length).decode('utf-8', 'replace')
        parts = self.path.split('?')[0].strip('/').split('/')
        if len(parts) < 2 or parts[-1] != 'trace':
            self.send_error(404)
            return
        lines = body.splitlines()
        times = self.headers.get('X-Tank-Times', '').split()
        if len(times) != len(lines):
            times = [f'{arrived:.6f}'] * len(lines)
        with open(os.path.join(self.server.trace_dir, parts[0] + '.trace'), 'a') as trace:
            for at, line in zip(times, lines):
                trace.write(f'{at} {line}\n')
        self.send_response(204)
        self.send_header('Content-Length', '0')
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port-file', required=True)
    parser.add_argument('--trace-dir', required=True)
    parser.add_argument('root')
    options = parser.parse_args()
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(Handler, directory=options.root))
    server.trace_dir = options.trace_dir
    with open(options.port_file + '.new', 'w') as port:
        port.write(f'{server.server_address[1]}\n')
    os.replace(options.port_file + '.new', options.port_file)
    server.serve_forever()


if __name__ == '__main__':
    main()
