"""How long vell's keys take and how much CPU it uses, from the scheduler's
count of each of its threads' CPU time (perf-4k.sh).

    measure.py keys PID COUNT KEY NAME FLOOR_MS   times COUNT presses of KEY
    measure.py cpu PID SECONDS                    CPU used, in % of one core
"""
import glob, statistics, subprocess, sys, time


def cpu_ns(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def settle(pid, quiet=0.3):
    last, since = cpu_ns(pid), time.monotonic()
    while time.monotonic() - since < quiet:
        time.sleep(0.01)
        now = cpu_ns(pid)
        if now != last:
            last, since = now, time.monotonic()


# From the first CPU the key causes to the last before 60 ms of quiet.
def time_key(pid, key):
    settle(pid)
    base = cpu_ns(pid)
    proc = subprocess.Popen(["xdotool", "key", "--delay", "0", key])
    sent = time.perf_counter()
    start = end = None
    last = base
    while True:
        now, t = cpu_ns(pid), time.perf_counter()
        if now != last:
            if start is None:
                start = t
            end, last = t, now
        elif end is not None and t - end > 0.06:
            break
        elif start is None and t - sent > 5:
            raise SystemExit(f"perf-4k: {key} caused no work")
    proc.wait()
    return (end - start) * 1e3


def keys(pid, count, key, name, floor_ms):
    settle(pid)
    times = [time_key(pid, key) for _ in range(count)]
    med = statistics.median(times)
    print(f"{name}: a key takes {med:.1f} ms (median of {count}; {min(times):.1f}..{max(times):.1f}), "
          f"{med / floor_ms:.1f}x the one-core floor of {floor_ms:.2f} ms")


def cpu(pid, seconds):
    before, t0 = cpu_ns(pid), time.monotonic()
    time.sleep(seconds)
    used = (cpu_ns(pid) - before) / 1e9 / (time.monotonic() - t0)
    print(f"{100 * used:.0f}")


if __name__ == "__main__":
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == "keys":
        keys(pid, int(sys.argv[3]), sys.argv[4], sys.argv[5], float(sys.argv[6]))
    elif command == "cpu":
        cpu(pid, float(sys.argv[3]))
    else:
        raise SystemExit(__doc__)
