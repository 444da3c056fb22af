#!/usr/bin/env python3
"""Serves the browser edition's page on this machine only, quietly: one
line with the address once the port is taken, nothing for each request,
and one line saying what to do when the port is in use.

  scripts/serve-web.py DIRECTORY PORT
"""

import functools
import http.server
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        pass


def main(argv):
    if len(argv) != 2:
        print("usage: scripts/serve-web.py DIRECTORY PORT", file=sys.stderr)
        return 2
    if not argv[1].isdigit() or not 0 < int(argv[1]) < 65536:
        print(f"make web-serve: WEB_PORT={argv[1]} is not a port number (1 to 65535)",
              file=sys.stderr)
        return 2
    directory, port = argv[0], int(argv[1])
    handler = functools.partial(QuietHandler, directory=directory)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as e:
        print(f"make web-serve: cannot serve on port {port} ({e.strerror}); "
              f"choose another with make web-serve WEB_PORT=8080", file=sys.stderr)
        return 1
    with server:
        print(f"Serving the page at http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
