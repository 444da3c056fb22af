#!/usr/bin/env python3
"""scripts/serve-web.py: one line with the address, the page's files
served with no line a request, and one line saying what to do when the
port is taken or is no port."""

import os
import signal
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve-web.py")


def serve(directory, port):
    return subprocess.Popen([sys.executable, SCRIPT, directory, str(port)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class ServeWebTest(unittest.TestCase):

    def setUp(self):
        self.page = tempfile.TemporaryDirectory()
        with open(os.path.join(self.page.name, "index.html"), "w") as f:
            f.write("<p>the page</p>\n")
        # A port of the system's choosing, held open for the busy case.
        self.taken = socket.socket()
        self.taken.bind(("127.0.0.1", 0))
        self.taken.listen()

    def tearDown(self):
        self.taken.close()
        self.page.cleanup()

    def test_serves_quietly_until_interrupted(self):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        server = serve(self.page.name, port)
        try:
            line = server.stdout.readline()
            self.assertEqual(line, f"Serving the page at http://127.0.0.1:{port}/ (Ctrl+C stops)\n")
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/") as reply:
                self.assertEqual(reply.read(), b"<p>the page</p>\n")
        finally:
            server.send_signal(signal.SIGINT)
            out, err = server.communicate(timeout=30)
        self.assertEqual((server.returncode, out, err), (0, "", ""))

    def test_a_port_it_cannot_take_is_one_line(self):
        busy = self.taken.getsockname()[1]
        cases = [
            # port, status, the line on stderr
            (str(busy), 1, f"make web-serve: cannot serve on port {busy} (Address already in use); "
                           "choose another with make web-serve WEB_PORT=8080\n"),
            ("http", 2, "make web-serve: WEB_PORT=http is not a port number (1 to 65535)\n"),
            ("70000", 2, "make web-serve: WEB_PORT=70000 is not a port number (1 to 65535)\n"),
        ]
        for port, status, err in cases:
            with self.subTest(port):
                r = subprocess.run([sys.executable, SCRIPT, self.page.name, port],
                                   capture_output=True, text=True, timeout=30)
                self.assertEqual((r.returncode, r.stdout, r.stderr), (status, "", err))


if __name__ == "__main__":
    unittest.main()
