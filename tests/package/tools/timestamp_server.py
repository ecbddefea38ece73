#!/usr/bin/env python3
"""A local RFC 3161 time-stamp server for the signing check: every request POSTed to it is
answered by `openssl ts -reply` with the given authority's key. Listens on 127.0.0.1 on a free
port, which it prints on its first line, until it is ended, or for 10 minutes at most.

usage: timestamp_server.py CONFIG SIGNER.pem SIGNER.key CHAIN.pem
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading

LIFETIME = 600  # seconds: a check that is killed cannot leave the server behind for long


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        config, signer, key, chain = sys.argv[1:5]
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as f:
                f.write(query)
            made = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file,
                 "-signer", signer, "-inkey", key, "-chain", chain, "-out", reply_file],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
            reply = open(reply_file, "rb").read() if made else b""
        self.send_response(200 if made else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Timer(LIFETIME, os._exit, (0,)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
