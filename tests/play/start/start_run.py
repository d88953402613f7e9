#!/usr/bin/env python3
"""Runs the game for a start-of-run test and checks what it must not have done.

    start_run.py [--silent-server] [--never TEXT]... [--count TEXT N]... -- GAME ARGS...

--silent-server  serves the configuration from a server that takes the connection and never
                 answers; {url} in ARGS becomes its address
--never TEXT     fails when a line of the game's output contains TEXT
--count TEXT N   fails unless exactly N lines of the game's output contain TEXT

Exits with the game's exit status, or 1 when a --never line was seen or a --count was wrong.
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
    split = sys.argv.index("--")
    options, args = sys.argv[1:split], sys.argv[split + 1:]
    never = [options[i + 1] for i, o in enumerate(options) if o == "--never"]
    counts = [(options[i + 1], int(options[i + 2])) for i, o in enumerate(options) if o == "--count"]
    server, held = None, []
    if "--silent-server" in options:
        server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        server.bind(("127.0.0.1", 0))
        server.listen(8)
        url = f"http://127.0.0.1:{server.getsockname()[1]}/config.json"
        args = [a.replace("{url}", url) for a in args]
        threading.Thread(target=hold_connections, args=(server, held), daemon=True).start()
    run = subprocess.run(args, capture_output=True, text=True)
    if server:
        server.close()
        for connection in held:
            connection.close()
    output = run.stdout + run.stderr
    sys.stdout.write(output)
    seen = [text for text in never if text in output]
    for text in seen:
        print(f"start_run: the game logged \"{text}\", which it must not", file=sys.stderr)
    lines = output.splitlines()
    wrong = []
    for text, expected in counts:
        found = sum(text in line for line in lines)
        if found != expected:
            wrong.append(text)
            print(f"start_run: {found} lines contain \"{text}\", expected {expected}", file=sys.stderr)
    return 1 if (seen or wrong) and run.returncode == 0 else run.returncode


if __name__ == "__main__":
    sys.exit(main())
