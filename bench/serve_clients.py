"""Clients for bench/serve-vs-nginx.sh, all on 127.0.0.1 and bounded in count and time.

idle PORT PID COUNT SECONDS: opens COUNT connections, asks one lookup on each and keeps them open
  (kept alive, idle), then prints the server's resident memory before and while they are held.
slowloris PORT COUNT SECONDS: COUNT clients send a request one byte a second while another client
  asks lookups one after another; prints the slowest of those and how the slow clients ended.
slowread PORT PID COUNT SECONDS TARGET: COUNT clients, each with a small receive buffer, ask for
  TARGET and read its answer a kilobyte a second for SECONDS; prints the server's resident memory
  before, at its peak while they read and two seconds after they have gone, and the statuses.
"""
import resource
import socket
import sys
import time

REQUEST = b"GET /v1/code/1000005 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def rss_anon_kib(pid):
    """The resident memory that is the process's own, without the index files' mapped pages."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    return 0


def read_answer(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    return head


def one_lookup(port):
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", port), timeout=10) as sock:
        sock.sendall(REQUEST)
        head = read_answer(sock)
    return time.perf_counter() - start, head.split(b"\r\n")[0].decode()


def idle(port, pid, count, seconds):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    before = rss_kib(pid)
    socks = []
    for _ in range(count):
        sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        sock.sendall(REQUEST)
        read_answer(sock)
        socks.append(sock)
    time.sleep(1)
    held = rss_kib(pid)
    worst = max(one_lookup(port)[0] for _ in range(20))
    time.sleep(max(0, seconds - 1))
    print(f"idle: {count} kept-alive connections: server RSS {before} KiB before, {held} KiB "
          f"while held (+{(held - before) / 1024:.1f} MiB); slowest of 20 other lookups "
          f"meanwhile {worst * 1000:.1f} ms")
    for sock in socks:
        sock.close()


def slowloris(port, count, seconds):
    slow = []
    for _ in range(count):
        sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        sock.setblocking(False)
        slow.append(sock)
    sent = 0
    worst = 0.0
    statuses = set()
    end = time.time() + seconds
    while time.time() < end:
        for sock in slow:
            try:
                sock.send(REQUEST[sent:sent + 1])
            except OSError:
                pass
        sent = min(sent + 1, len(REQUEST) - 3)
        tick = time.time() + 1
        while time.time() < tick:
            took, status = one_lookup(port)
            worst = max(worst, took)
            statuses.add(status)
    ended = {"408": 0, "closed": 0, "open": 0}
    for sock in slow:
        sock.setblocking(True)
        sock.settimeout(0.2)
        try:
            data = sock.recv(200)
            ended["408" if b" 408 " in data else "closed"] += 1
        except OSError:
            ended["open"] += 1
        sock.close()
    print(f"slowloris: {count} clients at one byte a second for {seconds} s; other lookups "
          f"answered {sorted(statuses)}, slowest {worst * 1000:.1f} ms; slow clients: {ended}")


def slowread(port, pid, count, seconds, target):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    request = f"GET {target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode()
    before = rss_kib(pid)
    before_anon = rss_anon_kib(pid)
    peak = before
    peak_anon = before_anon
    socks = []
    for _ in range(count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.settimeout(10)
        sock.connect(("127.0.0.1", port))
        sock.sendall(request)
        sock.setblocking(False)
        socks.append(sock)
        peak = max(peak, rss_kib(pid))
        peak_anon = max(peak_anon, rss_anon_kib(pid))
    statuses = {}
    seen = set()
    end = time.time() + seconds
    while time.time() < end:
        for sock in socks:
            try:
                data = sock.recv(1024)
            except OSError:
                continue
            if sock.fileno() not in seen and data:
                seen.add(sock.fileno())
                status = data.split(b"\r\n", 1)[0].decode(errors="replace")[9:12]
                statuses[status] = statuses.get(status, 0) + 1
        peak = max(peak, rss_kib(pid))
        peak_anon = max(peak_anon, rss_anon_kib(pid))
        time.sleep(0.2)
    for sock in socks:
        sock.close()
    time.sleep(2)
    after = rss_kib(pid)
    after_anon = rss_anon_kib(pid)
    print(f"slowread: {count} readers of {target} at 1 KiB/s for {seconds} s; first statuses "
          f"{dict(sorted(statuses.items()))}\n"
          f"  server RSS: {before / 1024:.1f} MiB before, {peak / 1024:.1f} MiB at the peak, "
          f"{after / 1024:.1f} MiB 2 s after\n"
          f"  of it the server's own (RssAnon, without the set's mapped files): "
          f"{before_anon / 1024:.1f} MiB, {peak_anon / 1024:.1f} MiB, {after_anon / 1024:.1f} MiB")


if __name__ == "__main__":
    if sys.argv[1] == "slowread":
        slowread(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]),
                 sys.argv[6])
    elif sys.argv[1] == "idle":
        idle(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        slowloris(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
