#!/usr/bin/env python3
"""Serves the browser build (build/web/) for a browser on this machine or, with
--host 0.0.0.0, a phone on the same network. Only the build's own files are served: no
listings, no folders, nothing outside build/web/."""
import argparse
import http.server
import os
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), '..', 'build', 'web'))
TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.wasm': 'application/wasm', '.data': 'application/octet-stream'}


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'railshot-dev'

    def _file(self):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        name = 'index.html' if path == '/' else path.lstrip('/')
        # One plain file name of the build: no folders, no dot files, no escapes.
        if not name or '/' in name or '\\' in name or name.startswith('.') or '%' in name:
            return None
        if os.path.splitext(name)[1] not in TYPES:
            return None
        full = os.path.join(ROOT, name)
        return full if os.path.isfile(full) else None

    def do_GET(self, head=False):
        full = self._file()
        if not full:
            self.send_error(404)
            return
        with open(full, 'rb') as f:
            body = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES[os.path.splitext(full)[1]])
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET(head=True)

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--host', default='127.0.0.1',
                   help='address to listen on (0.0.0.0: every network, for a phone)')
    p.add_argument('--port', type=int, default=8080)
    p.add_argument('--quiet', action='store_true')
    a = p.parse_args()
    if not os.path.isfile(os.path.join(ROOT, 'index.html')):
        sys.exit('serve: no build in %s (run ./dev web)' % ROOT)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    server.quiet = a.quiet
    print('serving %s on http://%s:%d/' % (ROOT, a.host, a.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
