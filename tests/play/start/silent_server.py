#!/usr/bin/env python3
"""Runs the game against a configuration server that accepts connections and never answers.

    silent_server.py -- GAME ARGS...   ({url} in ARGS becomes the server's address)

Exits with the game's exit status.
"""

import socket
import subprocess
import sys
import threading


def hold_connections(server, held):
    while True:
        try:
            connection, _ = server.accept()
        except OSError:
            return
        held.append(connection)  # kept open, never read from or written to


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    url = f"http://127.0.0.1:{server.getsockname()[1]}/config.json"
    held = []
    threading.Thread(target=hold_connections, args=(server, held), daemon=True).start()
    status = subprocess.call([a.replace("{url}", url) for a in args])
    server.close()
    for connection in held:
        connection.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
