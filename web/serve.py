#!/usr/bin/python3
"""Serves the browser build (scripts/web.sh): the build folder over HTTP, compressed for
browsers that take it (brotli from the NAME.br files the build wrote beside the page's files,
else gzip made here), with the types the page needs (application/wasm above all, so the
program compiles as it streams in) and no-cache with an ETag, so the browser and the service
worker always see a new build and fetch nothing twice. No cross-origin-isolation headers are
needed: the build uses no threads.

With --services URL the page's origin also carries the services server (catcounter-services):
/healthz and /v1/... go on to it, so the page's online account talks to its own origin. Without
one, /healthz answers 204 (no services here) and the page plays with the local account.

  serve.py --dir build/web [--host 127.0.0.1] [--port 8080] [--services http://127.0.0.1:8081]
"""
import argparse
import gzip
import http.client
import hashlib
import http.server
import json
import os
import socket
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png', '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.tar': 'application/x-tar',
}
COMPRESS = ('.html', '.js', '.wasm', '.data', '.json', '.webmanifest', '.svg')


class Handler(http.server.BaseHTTPRequestHandler):
    root = '.'
    services = None   # (host, port) of the services server, or None
    cache = {}
    lock = threading.Lock()
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        pass

    def log_sent(self, status, sent):
        # SERVE_LOG=1: one line a response, with the bytes sent (the benchmarks count them).
        if os.environ.get('SERVE_LOG'):
            sys.stderr.write('serve: %s %s %d %d\n' % (self.command, self.path, status, sent))
            sys.stderr.flush()

    def body(self, path, coding):
        """The file's bytes in the coding ('br', 'gzip' or None) and its ETag (one per coding)."""
        st = os.stat(path)
        key = (path, st.st_mtime_ns, st.st_size, coding)
        with self.lock:
            if key in self.cache:
                return self.cache[key]
        with open(path, 'rb') as fh:
            data = fh.read()
        tag = hashlib.sha256(data).hexdigest()[:20]
        if coding == 'br':
            with open(path + '.br', 'rb') as fh:
                data = fh.read()
        elif coding == 'gzip':
            data = gzip.compress(data, 9, mtime=0)
        tag = '"%s%s"' % (tag, '-' + coding if coding else '')
        with self.lock:
            self.cache[key] = (data, tag)
        return data, tag

    def coding(self, full, ext):
        """The best coding the browser takes for this file: brotli when the build made it (and
        after the file itself), else gzip for the compressible kinds, else none."""
        if ext not in COMPRESS:
            return None
        accepted = set()
        for part in self.headers.get('Accept-Encoding', '').split(','):
            name, _, params = part.strip().partition(';')
            if params.replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000'):
                continue
            accepted.add(name.strip().lower())
        if 'br' in accepted:
            try:
                if os.stat(full + '.br').st_mtime_ns >= os.stat(full).st_mtime_ns:
                    return 'br'
            except OSError:
                pass
        return 'gzip' if 'gzip' in accepted else None

    def page_files(self):
        """The files of the page (build.json lists them); nothing else of the build folder is served."""
        path = os.path.join(self.root, 'build.json')
        try:
            st = os.stat(path)
            with self.lock:
                if self.cache.get('page-key') == st.st_mtime_ns:
                    return self.cache['page']
            with open(path, encoding='utf-8') as fh:
                names = set(json.load(fh).get('page', []))
        except (OSError, ValueError):
            names = set()
        names.add('build.json')
        with self.lock:
            self.cache['page-key'] = st.st_mtime_ns if names != {'build.json'} else None
            self.cache['page'] = names
        return names

    # The request headers the services server reads, and the answer's headers the page reads.
    FORWARDED = ('Authorization', 'Content-Type', 'If-Match', 'Accept')
    RETURNED = ('Content-Type', 'ETag', 'Retry-After', 'Cache-Control')
    MAX_BODY = 8 << 20

    def is_services(self):
        path = self.path.split('?', 1)[0]
        return path == '/healthz' or path.startswith('/v1/')

    def proxy(self):
        """Hands the request to the services server and its answer back (nothing of either is
        logged but the method, path and status: the token and codes travel in them)."""
        if not self.services:
            self.send_response(204 if self.path.split('?', 1)[0] == '/healthz' else 404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        try:
            length = int(self.headers.get('Content-Length') or 0)
        except ValueError:
            length = -1
        if length < 0 or length > self.MAX_BODY:
            self.send_response(413)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        body = self.rfile.read(length) if length else None
        headers = {k: self.headers[k] for k in self.FORWARDED if self.headers.get(k) is not None}
        headers['X-Forwarded-For'] = self.client_address[0]
        try:
            conn = http.client.HTTPConnection(self.services[0], self.services[1], timeout=10)
            conn.request(self.command, self.path, body=body, headers=headers)
            res = conn.getresponse()
            data = res.read()
            status = res.status
            returned = [(k, res.getheader(k)) for k in self.RETURNED if res.getheader(k) is not None]
            conn.close()
        except (OSError, http.client.HTTPException):
            data = b'{"error": "unavailable", "message": "The services server does not answer."}'
            status, returned = 502, [('Content-Type', 'application/json')]
        self.send_response(status)
        for k, v in returned:
            self.send_header(k, v)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if self.command != 'HEAD':
            self.wfile.write(data)
        self.log_sent(status, len(data))

    def do_GET(self):
        if self.is_services():
            return self.proxy()
        self.send(True)

    def do_HEAD(self):
        if self.is_services():
            return self.proxy()
        self.send(False)

    def do_POST(self):
        self.proxy() if self.is_services() else self.refuse()

    def do_PUT(self):
        self.proxy() if self.is_services() else self.refuse()

    def do_DELETE(self):
        self.proxy() if self.is_services() else self.refuse()

    def refuse(self):
        self.send_response(405)
        self.send_header('Content-Length', '0')
        self.end_headers()

    def send(self, with_body):
        rel = self.path.split('?', 1)[0].split('#', 1)[0]
        if rel.endswith('/'):
            rel += 'index.html'
        name = rel.lstrip('/')
        full = os.path.join(self.root, name)
        if name not in self.page_files() or not os.path.isfile(full):
            self.send_response(404)
            self.send_header('Content-Length', '0')
            self.end_headers()
            self.log_sent(404, 0)
            return
        ext = os.path.splitext(full)[1]
        coding = self.coding(full, ext)
        data, tag = self.body(full, coding)
        if self.headers.get('If-None-Match') == tag:
            # Unchanged since the browser's copy (the service worker's install asks this way).
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            self.log_sent(304, 0)
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Cache-Control', 'no-cache')
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('ETag', tag)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if with_body:
            self.wfile.write(data)
        self.log_sent(200, len(data) if with_body else 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--dir', required=True)
    ap.add_argument('--host', default='127.0.0.1')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--services', help='the services server to carry at /v1 and /healthz (http://HOST:PORT)')
    a = ap.parse_args()
    Handler.root = os.path.abspath(a.dir)
    if a.services:
        u = urllib.parse.urlsplit(a.services)
        if u.scheme != 'http' or not u.hostname or u.username or u.path not in ('', '/') or u.query:
            ap.error('--services takes http://HOST:PORT')
        Handler.services = (u.hostname, u.port or 80)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    port = server.server_address[1]
    print('serving %s on http://%s:%d/%s' % (Handler.root, a.host, port,
                                            ' with the services server at ' + a.services if a.services else ''), flush=True)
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
