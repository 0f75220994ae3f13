#!/usr/bin/python3
"""Serves the browser build (scripts/web.sh): the build folder over HTTP, compressed with gzip
for browsers that take it, with the types the page needs (application/wasm above all) and
no-cache, so the service worker always sees a new build. No cross-origin-isolation headers are
needed: the build uses no threads.

  serve.py --dir build/web [--host 127.0.0.1] [--port 8080]
"""
import argparse
import gzip
import http.server
import os
import socket
import sys
import threading

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.tar': 'application/x-tar',
}
COMPRESS = ('.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.svg')


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    cache = {}
    lock = threading.Lock()
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        if os.environ.get('SERVE_LOG'):
            sys.stderr.write('serve: ' + fmt % args + '\n')

    def body(self, path, gz):
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size, gz)
        with self.lock:
            if key in self.cache:
                return self.cache[key]
        with open(path, 'rb') as fh:
            data = fh.read()
        if gz:
            data = gzip.compress(data, 9, mtime=0)
        with self.lock:
            self.cache[key] = data
        return data

    def do_GET(self):
        self.send(True)

    def do_HEAD(self):
        self.send(False)

    def send(self, with_body):
        rel = self.path.split('?', 1)[0].split('#', 1)[0]
        if rel.endswith('/'):
            rel += 'index.html'
        full = os.path.realpath(os.path.join(self.root, rel.lstrip('/')))
        # Only files inside the served folder, whatever the path says.
        if not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        ext = os.path.splitext(full)[1]
        gz = ext in COMPRESS and 'gzip' in self.headers.get('Accept-Encoding', '')
        data = self.body(full, gz)
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Cache-Control', 'no-cache')
        if gz:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if with_body:
            self.wfile.write(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--dir', required=True)
    ap.add_argument('--host', default='127.0.0.1')
    ap.add_argument('--port', type=int, default=8080)
    a = ap.parse_args()
    Handler.root = os.path.abspath(a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    port = server.server_address[1]
    print('serving %s on http://%s:%d/' % (Handler.root, a.host, port), flush=True)
    if a.host == '0.0.0.0':
        try:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.connect(('10.255.255.255', 1))
            print('from a phone on the same network: http://%s:%d/' % (s.getsockname()[0], port), flush=True)
        except OSError:
            pass
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
