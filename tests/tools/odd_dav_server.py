#!/usr/bin/env python3
"""A server for the faults a real CalDAV server does not show on demand:

  odd_dav_server.py PORT not-xml   every PROPFIND is answered 207 with an HTML page
  odd_dav_server.py PORT full      the address is a calendar, and every PUT is refused
                                   with 507 (the storage is full)
Serves 127.0.0.1 only."""
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

CALENDAR = (b'<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav">'
            b'<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/><c:calendar/>'
            b'</d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>'
            b'</d:multistatus>')


class Handler(BaseHTTPRequestHandler):
    def answer(self, status, body, kind):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_PROPFIND(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if MODE == "not-xml":
            self.answer(207, b"<html><body>Welcome to our portal</body>", "text/html")
        else:
            self.answer(207, CALENDAR, "application/xml")

    def do_PUT(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer(507, b"", "text/plain")

    def log_message(self, *args):
        pass


MODE = sys.argv[2]
HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
