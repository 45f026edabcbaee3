#!/usr/bin/env python3
# A local HTTPS server for watching the cross-promotion panel in the window: it serves the core
# manifest, placements "xpro" that switch the panel on, the cross-promotion CRC list, a catalogue
# of one promoted game and its video (made here with the ffmpeg tool). Run from the project folder:
#   tests/window/manual/crosspromo_server.py PORT &
#   scripts/run-window BUILD/cakeshop tests/window/manual/crosspromo_panel.script \
#       --set remote.root=127.0.0.1:PORT --set http.ca_file=/tmp/cakeshop-crosspromo/cert.pem
# Nothing is fetched from anywhere: the certificate and the video are made in /tmp/cakeshop-crosspromo.
import http.server
import json
import os
import ssl
import subprocess
import sys
import zlib

FOLDER = "/tmp/cakeshop-crosspromo"


def crc(data):
    value = zlib.crc32(data)
    return value - 2**32 if value >= 2**31 else value


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 18443
    os.makedirs(FOLDER, exist_ok=True)
    cert, key, video_path = (os.path.join(FOLDER, name) for name in ("cert.pem", "key.pem", "Bakery.mp4"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=10",
                    "-t", "10", "-pix_fmt", "yuv420p", video_path], check=True)
    placements = json.dumps({"crosspromo": {"tags": ["cakeshop"], "noAdsDisables": 0,
                                            "locations": {"TitleScreen": {"videoloops": 2, "gamesplayed": 0}}}})
    catalog = json.dumps({"catalog": [{"iosBundleID": "com.example.bakerybash", "video": "Bakery.mp4",
                                       "iosID": "1", "tags": ["cakeshop"], "gameName": "Bakery Bash"}]})
    video = open(video_path, "rb").read()
    placements, catalog = placements.encode(), catalog.encode()
    files = {
        "/cakeshop/android/crcs.json": json.dumps({"crcs": {"xpro": crc(placements)}}).encode(),
        "/cakeshop/android/xpro.json": placements,
        "/res/CrossPromo/cakeshop/crcs.json":
            json.dumps({"crcs": {"Catalog.json": crc(catalog), "Bakery.mp4": crc(video)}}).encode(),
        "/res/CrossPromo/cakeshop/Catalog.json": catalog,
        "/res/CrossPromo/cakeshop/Bakery.mp4": video,
    }

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = files.get(self.path.split("?")[0])
            self.send_response(200 if body is not None else 404)
            self.send_header("Content-Length", str(len(body or b"")))
            self.end_headers()
            self.wfile.write(body or b"")

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
